#pragma once
// Where the online services are: the hosts and addresses of the [Internet]
// section of pelm.ini, and the machine's connection.
#include <QString>
#include <functional>

namespace pelm {

// A value of the [Internet] section of pelm.ini, trimmed; empty when not set.
QString InternetSetting(const char* key);

// The hosts of [Internet] "ServiceHost" and "UpdateHost" as address prefixes
// (https:// when no scheme is given); empty when not set.
QString ServiceHost();
QString UpdateHost();

// Where the connection flags come from (the system's by default; tests put
// their own here).
std::function<int()>& ConnectionProbe();

} // namespace pelm

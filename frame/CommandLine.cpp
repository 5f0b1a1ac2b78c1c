/*
 * Turns the program's start arguments into a StartSwitches record. Switches are matched without
 * regard to case, and a switch that takes a value reads it from the next argument. When a switch
 * is repeated, the last one wins.
 */
#include "frame/CommandLine.h"

namespace pelm {

namespace {

bool TakesValue(const QString& sw) {
    static const QStringList valued = {"/l", "/b", "/t", "/v", "/o1", "/o2", "/o3"};
    return valued.contains(sw);
}

} // namespace

StartSwitches ParseSwitches(const QStringList& args) {
    StartSwitches s;
    for (int i = 0; i < args.size(); ++i) {
        const QString sw = args[i].toLower();
        if (sw == QLatin1String("/nocheck")) {
            s.noCheck = true;
            continue;
        }
        // A file manager starts the program with the project file alone.
        const bool isValue = i > 0 && TakesValue(args[i - 1].toLower());
        // A project name right after a switch with a value belongs to that switch: in "/b x.ppf"
        // it becomes binFile and leaves project alone.
        if (!isValue && !TakesValue(sw) && sw.endsWith(QLatin1String(".ppf"))) {
            s.project = args[i];
            continue;
        }
        if (i + 1 >= args.size())
            continue; // no value to take
        const QString& value = args[i + 1];
        // Matched with exact case; another value switches the option off.
        const bool checked = value == QLatin1String("Checked");
        if (sw == QLatin1String("/l"))
            s.project = value;
        else if (sw == QLatin1String("/b"))
            s.binFile = value;
        else if (sw == QLatin1String("/t"))
            s.tmpgencPath = value;
        else if (sw == QLatin1String("/v"))
            s.cygwinPath = value;
        else if (sw == QLatin1String("/o1"))
            s.checkRelease = checked;
        else if (sw == QLatin1String("/o2"))
            s.alwaysOnTop = checked;
        else if (sw == QLatin1String("/o3"))
            s.lastProject = checked;
    }
    return s;
}

} // namespace pelm

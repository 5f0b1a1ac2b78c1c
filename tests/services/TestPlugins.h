#pragma once
// The test plug-ins built beside the tests, and a hold on a loaded copy that
// lets a test read the calls it recorded even after the host freed it.
#include "services/plugins/TestCall.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

namespace pelm::testing {

// Copies the built test plug-in `built` ("full.dll") to `folder`/`name`.
inline QString CopyPlugin(const char* built, const QString& folder, const QString& name) {
    const QString target = folder + QLatin1Char('/') + name;
    QDir().mkpath(target.left(target.lastIndexOf(QLatin1Char('/'))));
    QFile::remove(target);
    QFile::copy(QStringLiteral(PELM_TEST_PLUGINS "/") + QLatin1String(built), target);
    return target;
}

// A file that is a Windows library, not one for this system.
inline QString WriteWindowsLibrary(const QString& path) {
    QByteArray pe(512, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3c] = char(0x80);
    pe.replace(0x80, 4, QByteArray("PE\0\0", 4));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(pe);
    return path;
}

class PinnedPlugin {
public:
    explicit PinnedPlugin(const QString& path)
        : handle_(dlopen(QFile::encodeName(path).constData(), RTLD_NOW)) {
        if (char* l = log())
            l[0] = 0;
    }
    ~PinnedPlugin() {
        if (handle_)
            dlclose(handle_);
    }
    PinnedPlugin(const PinnedPlugin&) = delete;
    PinnedPlugin& operator=(const PinnedPlugin&) = delete;

    intptr_t handle() const { return reinterpret_cast<intptr_t>(handle_); }
    char* log() const {
        return handle_ ? static_cast<char*>(dlsym(handle_, "PelmTestLog")) : nullptr;
    }
    // The recorded calls, one per line ("Init ..." lines left out).
    QStringList calls() const {
        QStringList out;
        for (const QString& line : QString::fromUtf8(log()).split(QLatin1Char('\n'))) {
            if (!line.isEmpty() && !line.startsWith(QLatin1String("Init ")))
                out << line;
        }
        return out;
    }
    void clear() { log()[0] = 0; }
    // From inside the entry or message `on`, call FromPlugin(command, own handle, param).
    void replyWith(const char* on, const char* command, int32_t param = 0) {
        auto* r = static_cast<PelmTestCall*>(dlsym(handle_, "PelmTestReply"));
        std::memset(r, 0, sizeof *r);
        std::strncpy(r->on, on, sizeof r->on - 1);
        std::strncpy(r->command, command, sizeof r->command - 1);
        r->param = param;
        r->useSelf = 1;
    }

private:
    void* handle_;
};

} // namespace pelm::testing

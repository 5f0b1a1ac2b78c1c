// pelm-bbdmux <in> <0xNN> <out>: writes the payload of stream id 0xNN of the
// MPEG program stream <in> to <out>. The output appears only complete: it is
// written under a temporary name beside <out> and renamed at the end. Exit 0
// on success; 1 with the reason on the last line and no output otherwise.
#include "tools/bbdmux/StreamDemux.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pelm::bbdmux::StreamIdText;

int fail(const std::string& reason) {
    std::printf("pelm-bbdmux: %s\n", reason.c_str());
    std::fflush(stdout);
    return 1;
}

std::string systemError() {
    return std::strerror(errno);
}

// The output's temporary file: in the output's own folder, so the final
// rename stays on one file system.
std::string temporaryTemplate(const std::string& out) {
    const std::size_t slash = out.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : out.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? out : out.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return fail("usage: pelm-bbdmux <input.mpg> <stream id, e.g. 0xe0> <output>");
    }
    const std::string in = argv[1];
    const std::string out = argv[3];
    int id = 0;
    if (!pelm::bbdmux::ParseStreamId(argv[2], id)) {
        return fail(std::string("\"") + argv[2] + "\" is no stream id (0x00 to 0xff)");
    }
    if (out.empty()) {
        return fail("no output file named");
    }
    if (sameFile(in, out)) {
        return fail("the output " + out + " is the input");
    }
    std::FILE* input = std::fopen(in.c_str(), "rb");
    if (!input) {
        return fail("cannot open " + in + ": " + systemError());
    }
    struct stat inputStat {};
    const long long total = fstat(fileno(input), &inputStat) == 0 ? inputStat.st_size : 0;

    std::string temporary = temporaryTemplate(out);
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::fclose(input);
        return fail("cannot write beside " + out + ": " + systemError());
    }
    // mkstemp makes the file private; the result gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* output = fdopen(fd, "wb");

    std::printf("Demultiplexing stream %s of %s\n", StreamIdText(id).c_str(), in.c_str());
    std::fflush(stdout);
    int lastPercent = -1;
    const auto result = pelm::bbdmux::DemuxStream(
        [&](std::uint8_t* buffer, int size) {
            const std::size_t n = std::fread(buffer, 1, std::size_t(size), input);
            return n == 0 && std::ferror(input) ? -1 : int(n);
        },
        id,
        [&](const std::uint8_t* data, std::size_t size) {
            return std::fwrite(data, 1, size, output) == size;
        },
        [&](std::int64_t consumed) {
            const int percent = total > 0 ? int(consumed * 100 / total) : 0;
            if (percent / 10 != lastPercent / 10) {
                lastPercent = percent;
                std::printf("%d%% read\n", percent);
                std::fflush(stdout);
            }
        });
    std::fclose(input);
    bool written = result.ok && std::fflush(output) == 0 && fsync(fileno(output)) == 0;
    written = (std::fclose(output) == 0) && written;
    if (!result.ok || !written) {
        const std::string reason =
            result.ok ? "cannot write " + out + ": " + systemError() : result.error;
        std::remove(temporary.c_str());
        return fail(reason);
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
        const std::string reason = "cannot write " + out + ": " + systemError();
        std::remove(temporary.c_str());
        return fail(reason);
    }
    std::printf("%llu bytes of stream %s (%llu packets) in %s\n",
                static_cast<unsigned long long>(result.written), StreamIdText(id).c_str(),
                static_cast<unsigned long long>(result.packets), out.c_str());
    return 0;
}

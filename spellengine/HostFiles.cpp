#include "spellengine/HostFiles.h"

#include "rtl/Paths.h"

#include <string>

#include <sys/stat.h>

namespace spellengine {

TFileStamp GetFileStamp(std::string_view FileName) {
    TFileStamp stamp;
    struct stat st {};
    // The look that finds the name already holds its data, unless the name is a link.
    const std::string host = rtl::HostPath(FileName, &st);
    if (st.st_mode == 0 || S_ISLNK(st.st_mode)) {
        if (host.empty() || ::stat(host.c_str(), &st) != 0) return stamp;
    }
    if (S_ISREG(st.st_mode)) {
        stamp.Exists = true;
        stamp.Size = st.st_size;
        stamp.ModifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.ChangedNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        stamp.Device = std::uint64_t(st.st_dev);
        stamp.Inode = std::uint64_t(st.st_ino);
    }
    return stamp;
}

} // namespace spellengine

// The runtime's byte streams; declarations in Streams.h.
#include "rtl/Streams.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

// --- TStream ---

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    // A count of 0 never calls Read. Any short read is raised as EReadError, so callers that need
    // an exact number of bytes use this instead of Read.
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

// A count of 0 means the whole source, starting from its beginning; any other count copies from
// the current positions. The copy goes through a buffer of at most 0xF000 bytes, so 100000 bytes
// move as 61440 and then 38560. A short read or write throws part-way through the copy.
std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    const std::int64_t total = count;
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(std::max<std::int64_t>(count, 1), 0xF000)));
    while (count > 0) {
        std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

std::int64_t TStream::Size() {
    // Finds the size by seeking to the end, then restores the position. This relies on Seek
    // returning the new position.
    std::int64_t pos = Seek(0, soFromCurrent);
    std::int64_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

// The base class cannot resize, so this does nothing.
void TStream::SetSize(std::int64_t) {}

// --- THandleStream ---

std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
    // Loops because read may return fewer bytes than asked. Each call asks for at most 1 << 30
    // bytes, and EINTR is retried. It stops at end of file or on an error and returns the bytes
    // read so far; ReadBuffer turns a short count into an error.
    std::int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n = ::read(FHandle, p + done, static_cast<std::size_t>(std::min<std::int64_t>(count - done, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

std::int64_t THandleStream::Write(const void* buffer, std::int64_t count) {
    // Same loop as Read: partial writes continue and EINTR is retried. A zero or failed write ends
    // the loop with the count written so far.
    std::int64_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t n = ::write(FHandle, p + done, static_cast<std::size_t>(std::min<std::int64_t>(count - done, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

std::int64_t THandleStream::Seek(std::int64_t offset, std::uint16_t origin) {
    // Any origin other than current or end is treated as from the beginning. The lseek result is
    // returned as is, which is -1 on failure.
    int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
    off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
    return static_cast<std::int64_t>(r);
}

void THandleStream::SetSize(std::int64_t newSize) {
    // A negative size or a failed truncate is raised as a write error. On success the position
    // moves to the new end.
    if (newSize < 0 || ::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0) throw EWriteError("Stream write error");
    Seek(newSize, soFromBeginning);
}

// --- TFileStream ---

TFileStream::TFileStream(std::string_view fileName, std::uint16_t mode) : THandleStream(-1) {
    // fmCreate is compared with the whole mode before the access bits, so creating always opens
    // read-write and empties the file. Otherwise the low two bits choose the access, and any other
    // value opens read-only. O_CLOEXEC keeps the handle out of child processes.
    const bool create = mode == fmCreate;
    int flags = O_CLOEXEC;
    if (create)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else if ((mode & 3) == fmOpenWrite)
        flags |= O_WRONLY;
    else if ((mode & 3) == fmOpenReadWrite)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;
    // Share modes are accepted; the host has no mandatory file locks to stand for them.

    std::string path;
    // A name that HostPath rejects becomes an empty path, which leaves the handle at -1. It is
    // then reported as an open or create error rather than as the path exception.
    try {
        path = HostPath(fileName);
    } catch (const Exception&) {
        path.clear();
    }
    if (!path.empty()) FHandle = ::open(path.c_str(), flags, 0666);
    struct stat st;
    // A directory can be opened read-only, so it is caught here by fstat and closed.
    if (FHandle >= 0 && (::fstat(FHandle, &st) != 0 || S_ISDIR(st.st_mode))) {
        ::close(FHandle);
        FHandle = -1;
    }
    if (FHandle < 0) {
        if (create) throw EFCreateError("Cannot create file " + std::string(fileName));
        throw EFOpenError("Cannot open file " + std::string(fileName));
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// --- TMemoryStream ---

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    // A negative position or a position at or past the end reads nothing. Otherwise at most the
    // bytes up to the end are copied.
    if (FPosition < 0 || count <= 0) return 0;
    std::int64_t n = std::min(count, Size() - FPosition);
    if (n <= 0) return 0;
    std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (FPosition < 0 || count <= 0) return 0;
    // Writing past the end grows FData, and any gap left by seeking past the end is filled with
    // zero bytes. For example, Seek(10, soFromEnd) on 5 bytes and a 1-byte write leave 16 bytes,
    // with bytes 5 to 14 zero. A failed allocation returns 0, which WriteBuffer raises as
    // EWriteError.
    std::int64_t end = FPosition + count;
    if (end > Size()) {
        try {
            FData.resize(static_cast<std::size_t>(end));
        } catch (const std::bad_alloc&) {
            return 0;
        } catch (const std::length_error&) {
            return 0;
        }
    }
    std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
    FPosition = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, std::uint16_t origin) {
    // No clamping: the position may go negative or past the end, and Read and Write deal with
    // that.
    if (origin == soFromCurrent)
        FPosition += offset;
    else if (origin == soFromEnd)
        FPosition = Size() + offset;
    else
        FPosition = offset;
    return FPosition;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
    // A negative size counts as 0. shrink_to_fit gives back spare capacity, and the position is
    // pulled back to the new end when it lies beyond it.
    if (newSize < 0) newSize = 0;
    try {
        FData.resize(static_cast<std::size_t>(newSize));
    } catch (const std::exception&) {
        throw EOutOfMemory("Out of memory");
    }
    FData.shrink_to_fit();
    if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
    // Reads the whole source from its start, whatever its position. The data goes into a local
    // vector first, so a failed read leaves the current content unchanged.
    stream.SetPosition(0);
    std::int64_t count = stream.Size();
    std::vector<char> data(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    stream.ReadBuffer(data.data(), count);
    FData = std::move(data);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(std::string_view fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(FData.data(), Size()); }

// Through a temporary file, so that a failed save leaves the old file whole.
void TMemoryStream::SaveToFile(std::string_view fileName) {
    WriteFileAtomic(fileName, std::string_view(FData.data(), FData.size()));
}

// --- TStringStream ---

std::int64_t TStringStream::Read(void* buffer, std::int64_t count) {
    // Seek and SetSize keep the position within 0 to Size, so a negative position is not checked
    // here.
    std::int64_t n = std::min(count, Size() - FPosition);
    if (n <= 0) return 0;
    std::memcpy(buffer, FDataString.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

// Overwrites in place from the position and extends the string when the write runs past its end. A
// failed resize returns 0.
std::int64_t TStringStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    auto at = static_cast<std::size_t>(FPosition);
    auto n = static_cast<std::size_t>(count);
    try {
        if (at + n > FDataString.size()) FDataString.resize(at + n);
    } catch (const std::exception&) {
        return 0;
    }
    FDataString.replace(at, n, static_cast<const char*>(buffer), n);
    FPosition += count;
    return count;
}

std::int64_t TStringStream::Seek(std::int64_t offset, std::uint16_t origin) {
    if (origin == soFromCurrent)
        FPosition += offset;
    else if (origin == soFromEnd)
        FPosition = Size() + offset;
    else
        FPosition = offset;
    // Clamped, unlike TMemoryStream: Seek(10, soFromEnd) on 5 characters lands at 5.
    FPosition = std::clamp<std::int64_t>(FPosition, 0, Size());
    return FPosition;
}

void TStringStream::SetSize(std::int64_t newSize) {
    FDataString.resize(static_cast<std::size_t>(std::max<std::int64_t>(newSize, 0)));
    FPosition = std::min(FPosition, Size());
}

std::string TStringStream::ReadString(std::int64_t count) {
    // The count is clamped to what remains: ReadString(100) with 3 characters left returns those
    // 3.
    std::int64_t n = std::clamp<std::int64_t>(count, 0, Size() - FPosition);
    std::string r = FDataString.substr(static_cast<std::size_t>(FPosition), static_cast<std::size_t>(n));
    FPosition += n;
    return r;
}

void TStringStream::WriteString(std::string_view s) { Write(s.data(), static_cast<std::int64_t>(s.size())); }

} // namespace rtl

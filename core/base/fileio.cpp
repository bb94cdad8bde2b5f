/*
 * Reads whole files into memory, and writes by filling a temporary file next to the target and
 * renaming it over the target. Text passes through the CP932 codec between the disk and the UTF-8
 * strings callers hold. A ReplacingFile needs its writes and then commit(): until the rename the
 * old content stays in place, and an object destroyed before that removes its temporary file.
 * Failures come back as a Status with the caller's own path and a fixed text, from which the error
 * kind is derived.
 */
#include "core/base/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>

#include "core/base/cp932.h"

namespace nchi {

namespace {

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".", so a file name can always be
// appended after a slash.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

Status Status::failure(std::string path, std::string description) {
    // Taken before the next line moves the description away.
    const ErrorKind kind = ErrorKindOf(description);
    return Status{false, FileError{std::move(path), std::move(description), kind}};
}

Status Status::failureAt(std::string path, std::string description, int line, int field) {
    Status st = failure(std::move(path), std::move(description));
    st.error.line = line;
    st.error.field = field;
    return st;
}

ErrorKind ErrorKindOf(std::string_view description) {
    // Matched by wording, not by pointer; a message without an entry here is reported as Other.
    static constexpr std::pair<const char*, ErrorKind> kKinds[] = {
        {msg::kCannotOpen, ErrorKind::CannotOpen},
        {msg::kCannotCreate, ErrorKind::CannotCreate},
        {msg::kCannotWrite, ErrorKind::CannotWrite},
        {msg::kTooLarge, ErrorKind::TooLarge},
        {msg::kBadEncoding, ErrorKind::BadEncoding},
        {msg::kCannotEncode, ErrorKind::CannotEncode},
        {msg::kNotANumber, ErrorKind::NotANumber},
        {msg::kEndedEarly, ErrorKind::EndedEarly},
        {msg::kQuoteInText, ErrorKind::QuoteInText},
        {msg::kNoSuchFile, ErrorKind::NoSuchFile},
        {msg::kNotRegularFile, ErrorKind::NotRegularFile},
        {msg::kPathNotStorable, ErrorKind::PathNotStorable},
        {msg::kWouldNotReadBack, ErrorKind::WouldNotReadBack},
        {msg::kCancelled, ErrorKind::Cancelled},
    };
    for (const auto& [text, kind] : kKinds)
        if (description == text) return kind;
    return ErrorKind::Other;
}

std::string PositionText(int line, int field) {
    if (line <= 0) return {};
    std::string text = std::to_string(line) + "行目";
    if (field > 0) text += "、" + std::to_string(field) + "項目";
    return text;
}

std::string FileErrorMessage(const FileError& error) {
    const std::string position = PositionText(error.line, error.field);
    if (position.empty() || error.description.find("（" + position) != std::string::npos) return error.description;
    return error.description + "（" + position + "）";
}

// Paths read from the program's files are named on disk by the characters
// they show (a character read from its second CP932 code included).
bool fileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts and a folder does not.
    return ::stat(standardText(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Closes a file descriptor with its owner.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

Status readBytesFile(const std::string& path, std::string& bytes, size_t maxBytes) {
    const std::string onDisk = standardText(path);
    // not blocking: a pipe or device named as a file must not hang the open
    const FileDescriptor fd(::open(onDisk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0) {
        if (::stat(onDisk.c_str(), &st) != 0) return Status::failure(path, msg::kNoSuchFile);
        if (!S_ISREG(st.st_mode)) return Status::failure(path, msg::kNotRegularFile);
        return Status::failure(path, msg::kCannotOpen);
    }
    // Asks the open descriptor rather than the path, so the checks hold for the very file that is
    // read.
    if (::fstat(fd.get(), &st) != 0) return Status::failure(path, msg::kCannotOpen);
    if (!S_ISREG(st.st_mode)) return Status::failure(path, msg::kNotRegularFile);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return Status::failure(path, msg::kTooLarge);
    // the whole file in one read; a file that grew meanwhile is read on
    std::string data(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t used = 0;
    while (true) {
        // The buffer starts one byte longer than the reported size: a 100-byte file leaves one
        // byte free, and the next read returns 0 without growing it. A full buffer must grow
        // before the read, since a read into no space also returns 0 and would pass for the end.
        if (used == data.size()) {
            if (data.size() > maxBytes) return Status::failure(path, msg::kTooLarge);
            data.resize(data.size() * 2);
        }
        const ssize_t got = ::read(fd.get(), data.data() + used, data.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Status::failure(path, msg::kCannotOpen);
        if (got == 0) break;
        used += static_cast<size_t>(got);
    }
    // Doubling can overshoot the limit: with a limit of 150, a buffer of 101 grows to 202 and may
    // end up holding 180 bytes.
    if (used > maxBytes) return Status::failure(path, msg::kTooLarge);
    data.resize(used);
    // Assigned only on success, so a failed read leaves the caller's string as it was.
    bytes = std::move(data);
    return Status::success();
}

Status readTextFile(const std::string& path, std::string& utf8) {
    std::string bytes;
    if (Status st = readBytesFile(path, bytes); !st) return st;
    auto text = decodeCp932(bytes);
    if (!text) return Status::failure(path, msg::kBadEncoding);
    utf8 = std::move(*text);
    return Status::success();
}

// A constructor returns no Status: on failure fd_ stays negative, and write() and commit() then
// report kCannotCreate.
ReplacingFile::ReplacingFile(const std::string& path) : path_(path) {
    const std::string onDisk = standardText(path);
    // a file the user may not write to is not replaced behind its back
    if (::access(onDisk.c_str(), F_OK) == 0 && ::access(onDisk.c_str(), W_OK) != 0) return;
    // writing through a link replaces the file it points to, not the link
    target_ = onDisk;
    struct stat lst {};
    if (::lstat(onDisk.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(onDisk.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
    // The temporary file shares the folder of the resolved target because rename cannot cross file
    // systems.
    const std::string folder = folderOf(target_);
    std::random_device rd;
    for (int attempt = 0; attempt < 20 && fd_ < 0; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.nchi-%08x.tmp", static_cast<unsigned>(rd()));
        temporary_ = folder + name;
        // O_EXCL refuses a name already in use, so another file is never overwritten; only that
        // case is worth a new random name.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    // An empty name tells the destructor there is nothing to remove; the last name tried may
    // belong to someone else's file.
    if (fd_ < 0) temporary_.clear();
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

Status ReplacingFile::write(std::string_view bytes) {
    if (fd_ < 0) return Status::failure(path_, msg::kCannotCreate);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        // A write may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted one is repeated.
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::failure(path_, msg::kCannotWrite);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return Status::success();
}

Status ReplacingFile::commit() {
    if (fd_ < 0) return Status::failure(path_, msg::kCannotCreate);
    // keep the permissions of a file we replace (a writer that reopened the
    // temporary file by its name wrote to the same file)
    struct stat st {};
    // With no file at the target, stat fails and the mode given at creation stays.
    if (::stat(target_.c_str(), &st) == 0) ::chmod(temporary_.c_str(), st.st_mode & 07777);
    // Gives up the descriptor first, so that the destructor does not close it a second time.
    const int fd = std::exchange(fd_, -1);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) return Status::failure(path_, msg::kCannotWrite);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Status::failure(path_, msg::kCannotCreate);
    // The temporary name no longer exists after the rename, so the destructor must not unlink it.
    temporary_.clear();
    return Status::success();
}

Status writeBytesFile(const std::string& path, std::string_view bytes) {
    ReplacingFile file(path);
    if (Status st = file.write(bytes); !st) return st;
    return file.commit();
}

Status writeTextFile(const std::string& path, std::string_view utf8) {
    // Encoded before any file is touched: text that CP932 cannot hold leaves the existing file
    // alone.
    auto bytes = encodeCp932(utf8);
    if (!bytes) return Status::failure(path, msg::kCannotEncode);
    return writeBytesFile(path, *bytes);
}

// "a\r\n\nb\n" gives "a", "" and "b": blank lines are kept, but a final line end adds no empty
// line, and empty text gives no lines.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == std::string_view::npos) {
            lines.emplace_back(text.substr(i));
            break;
        }
        lines.emplace_back(text.substr(i, j - i));
        if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
        i = j + 1;
    }
    return lines;
}

std::string firstLine(std::string_view text) {
    size_t j = text.find_first_of("\r\n");
    return std::string(text.substr(0, j));
}

}  // namespace nchi

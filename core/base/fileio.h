// Whole-file reading and safe writing for the program's text files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nchi {

// What went wrong, for the program to tell failures apart without reading
// their texts. Each kind but Other has its text in `msg` below.
enum class ErrorKind {
    Other,
    CannotOpen,
    CannotCreate,
    CannotWrite,
    TooLarge,
    BadEncoding,
    CannotEncode,
    NotANumber,
    EndedEarly,
    QuoteInText,
    NoSuchFile,
    NotRegularFile,
    PathNotStorable,
    WouldNotReadBack,
    NotBoringXml,
    Cancelled,  // the user stopped the work; nothing was written
};

// A failed file operation: the path of the file and a short description,
// shown by the windows as message title and, with the position, as message
// text (FileErrorMessage). A reader that fails at a field of its file tells
// the line (1 for the first) and, where it counts fields, the field of that
// line (1 for the first); 0 is not known.
struct FileError {
    std::string path;
    std::string description;
    ErrorKind kind = ErrorKind::Other;
    int line = 0;
    int field = 0;
};

// Result of a file operation. `ok` is false after a failure, with `error`
// telling which file and why.
struct Status {
    bool ok = true;
    FileError error;

    static Status success() { return {}; }
    // The kind is that of the description when it is one of `msg`.
    static Status failure(std::string path, std::string description);
    // A failure at a line (and field) of the file.
    static Status failureAt(std::string path, std::string description, int line, int field = 0);
    explicit operator bool() const { return ok; }
    // The work was stopped by the user: nothing to tell in a message box.
    bool cancelled() const { return !ok && error.kind == ErrorKind::Cancelled; }
};

// The kind of one of the descriptions of `msg`; Other for any other text.
ErrorKind ErrorKindOf(std::string_view description);

// The position as the messages word it: "12行目、3項目", or "12行目" without
// a field; empty when the line is not known.
std::string PositionText(int line, int field = 0);

// The message text of a failure: its description followed by its position
// in full-width brackets, "数値に変換できない項目があります（12行目、3項目）".
// A description that already names the position (the exchange-data
// reader puts it beside expat's reason or the element) is shown as it is.
std::string FileErrorMessage(const FileError& error);

// Descriptions used in failures.
namespace msg {
inline constexpr const char* kCannotOpen = "ファイルを開けません";
inline constexpr const char* kCannotCreate = "ファイルを作成できません";
inline constexpr const char* kCannotWrite = "ファイルに書き込めません";
inline constexpr const char* kTooLarge = "ファイルが大きすぎます";
inline constexpr const char* kBadEncoding = "文字コードが正しくありません";
inline constexpr const char* kCannotEncode = "文字コードに変換できない文字があります";
inline constexpr const char* kNotANumber = "数値に変換できない項目があります";
inline constexpr const char* kEndedEarly = "ファイルが途中で終わっています";
inline constexpr const char* kQuoteInText = "項目に二重引用符(\")を含むため保存できません";
inline constexpr const char* kNoSuchFile = "ファイルが見つかりません";
inline constexpr const char* kNotRegularFile = "通常のファイルではありません";  // a folder, device or pipe
inline constexpr const char* kPathNotStorable = "ファイル名に保存できない文字があります";
inline constexpr const char* kCancelled = "キャンセルしました";
inline constexpr const char* kWouldNotReadBack = "同じ内容で読み込めない項目があるため保存できません";
}  // namespace msg

// The largest file the readers accept; every data file of the program is
// far smaller.
inline constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

// Reads a whole file as it is; a file larger than maxBytes is a failure.
Status readBytesFile(const std::string& path, std::string& bytes, size_t maxBytes = kMaxFileBytes);

// Reads a whole CP932 text file and returns it as UTF-8.
Status readTextFile(const std::string& path, std::string& utf8);

// Writes UTF-8 text as CP932 bytes. The text is written to a temporary file
// in the same folder which then replaces the target, so a failure leaves the
// previous file untouched.
Status writeTextFile(const std::string& path, std::string_view utf8);

// Same for bytes already encoded.
Status writeBytesFile(const std::string& path, std::string_view bytes);

// A file written under a temporary name beside its target that takes the
// target's place only when committed, so a failure or a cancel leaves the
// earlier file as it was. Writing through a link replaces the file it points
// to; a replaced file keeps its permissions, a new one gets those of the
// umask. A file the user may not write to is not replaced. Without a commit
// the temporary file is removed.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the temporary file could not be made.
    bool ok() const { return fd_ >= 0; }
    // Where another writer (a library that opens files by name) writes.
    const std::string& temporaryPath() const { return temporary_; }
    Status write(std::string_view bytes);
    // Puts the file in the target's place.
    Status commit();

private:
    std::string path_;       // as the user named it (for messages)
    std::string target_;     // the file replaced
    std::string temporary_;  // empty once committed or when not made
    int fd_ = -1;
};

bool fileExists(const std::string& path);

// Splits a text into lines at CR LF, LF or CR; a final line end does not
// start another line.
std::vector<std::string> splitLines(std::string_view text);

// The first line of a text (up to its first CR or LF).
std::string firstLine(std::string_view text);

}  // namespace nchi

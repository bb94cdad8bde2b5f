// What the readers of delivered XML files (the exchange data of one boring,
// the index of a delivery folder) share: the encoding as such files declare
// it, an expat parser that never loads anything but the bytes it is given,
// and the clean-up of element texts.
#pragma once

#include <expat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fileio.h"

namespace nchi::xmlread {

// Deeper nesting than any delivered file has is refused before the parser's
// own element stack can grow without bound.
inline constexpr size_t kMaxNesting = 64;

struct ParserDeleter {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// A parser that reads nothing but the bytes it is given: no parameter
// entities, no external subset, no external entities. `encoding` overrides
// the declared one (nullptr: as declared).
Parser makeParser(const char* encoding);

// The bytes as the parser is to read them. A file declared Shift_JIS is
// decoded from CP932 to UTF-8 unless its bytes are valid UTF-8 with
// multi-byte characters (a collection re-encoded as UTF-8 kept the
// declaration of the originals); `encoding` then tells the parser UTF-8.
// Any other declared encoding is left to the parser, no declaration means
// UTF-8. False when the bytes are not CP932.
struct Prepared {
    const char* encoding = nullptr;  // for makeParser
    std::string_view original;
    std::optional<std::string> decoded;
    std::string_view bytes() const { return decoded ? std::string_view(*decoded) : original; }
};
bool prepareBytes(std::string_view bytes, Prepared& out);

// Gives the bytes to the parser a chunk at a time; false when the parser
// stopped or failed (the caller tells which).
bool parseAll(XML_Parser parser, std::string_view bytes);

// Trims white space, the ideographic space included, and turns line breaks
// and tabs inside into spaces.
std::string cleanText(std::string_view t);

// The frame of a reader of such a file: the bytes decoded as declared, a
// parser that loads nothing else, entity declarations refused, nesting
// bounded, the stack of open elements and the text of the element whose
// value is being collected. `Derived` gives
//   Status fail(const std::string& reason, int line = 0) const;  the file's failure
//   Status refusal(const std::string& reason) const;             a handler's refusal
//   void startElement(std::string_view name, const XML_Char** attrs);
//   void endElement(std::string_view name, size_t depth);  an element that collected no text
//   void doctype(std::string_view systemId);
template <class Derived>
class ElementReader {
public:
    explicit ElementReader(const std::string& path) : path_(path) {}

protected:
    // Parses the whole file; the parser stays for line() until the reader
    // goes.
    Status read(std::string_view bytes) {
        Prepared input;
        if (!prepareBytes(bytes, input)) return self().fail(msg::kBadEncoding);
        parser_ = makeParser(input.encoding);
        if (!parser_) return self().fail("メモリが足りません");
        XML_Parser p = parser_.get();
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &ElementReader::onStart, &ElementReader::onEnd);
        XML_SetCharacterDataHandler(p, &ElementReader::onText);
        XML_SetStartDoctypeDeclHandler(p, &ElementReader::onDoctype);
        // delivered files declare no entities; a file that does is not read
        XML_SetEntityDeclHandler(p, &ElementReader::onEntityDecl);
        if (!parseAll(p, input.bytes())) {
            if (!failure_.ok) return failure_;
            return self().fail(PositionText(line()) + ": " + XML_ErrorString(XML_GetErrorCode(p)), line());
        }
        return Status::success();
    }

    int line() const { return parser_ ? static_cast<int>(XML_GetCurrentLineNumber(parser_.get())) : 0; }
    bool failed() const { return !failure_.ok; }
    // Ends the parse with a failure (the first one stands).
    void stop(Status failure) {
        if (failure_.ok) failure_ = std::move(failure);
        XML_StopParser(parser_.get(), XML_FALSE);
    }
    void stop(const std::string& reason) { stop(self().refusal(reason)); }

    size_t depth() const { return stack_.size(); }
    // The open element `up` levels above the current one (1: its parent).
    std::string_view parent(size_t up = 1) const {
        return stack_.size() > up ? std::string_view(stack_[stack_.size() - 1 - up]) : std::string_view();
    }
    // The text of the current element goes to `target` when it ends.
    void collect(std::optional<std::string>* target) {
        target_ = target;
        if (target_) *target_ = std::string();
    }
    bool collecting() const { return target_ != nullptr; }

    const std::string& path_;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }

    void start(std::string_view name, const XML_Char** attrs) {
        // every start is pushed, so that the end the parser still reports for
        // an empty element after a stop finds its own entry
        stack_.emplace_back(name);
        target_ = nullptr;
        text_.clear();
        if (failed()) return;
        if (stack_.size() > kMaxNesting) return stop("要素の入れ子が深すぎます");
        self().startElement(name, attrs);
    }
    void end() {
        if (stack_.empty()) return;
        const size_t level = stack_.size();
        const std::string name = std::move(stack_.back());
        stack_.pop_back();
        if (failed()) return;
        if (target_) {
            *target_ = std::move(text_);
            text_.clear();
            target_ = nullptr;
            return;
        }
        self().endElement(name, level);
    }

    static ElementReader& of(void* data) { return *static_cast<ElementReader*>(data); }
    static void onStart(void* data, const XML_Char* name, const XML_Char** attrs) { of(data).start(name, attrs); }
    static void onEnd(void* data, const XML_Char*) { of(data).end(); }
    static void onText(void* data, const XML_Char* s, int len) {
        ElementReader& r = of(data);
        if (r.target_) r.text_.append(s, static_cast<size_t>(len));
    }
    static void onDoctype(void* data, const XML_Char*, const XML_Char* systemId, const XML_Char*, int) {
        if (systemId) of(data).self().doctype(systemId);
    }
    static void onEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                             const XML_Char*, const XML_Char*, const XML_Char*) {
        of(data).stop("実体の宣言を含んでいます");
    }

    Parser parser_;
    std::vector<std::string> stack_;
    Status failure_;  // set by a handler that stopped the parse
    std::optional<std::string>* target_ = nullptr;
    std::string text_;
};

}  // namespace nchi::xmlread

// A reader of XML as an OpenDocument file writes it, one event at a time, from a document that
// comes a piece at a time: an element's start (its name and attributes), its end, and text, the
// five named entities and character references decoded. Names are resolved by their namespace's
// URI, not by the prefix a document happens to bind. Comments, processing instructions and the
// declaration are passed over, CDATA sections are text. The open elements are kept, so that a
// document that is not well formed (an end tag that closes another element, elements left open
// at its end, text outside its element) ends the reading with a mistake naming its line, as does
// what the reader does not read (a document type); never a crash, and never more memory than a
// piece and the longest tag.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit {

// Why a document cannot be read, and the line (from 1) where that shows.
struct XmlMistake {
  long long line = 0;
  std::string what;
  bool unsupported = false; // well formed, perhaps, but not what the reader reads
};

class XmlReader {
public:
  enum class Event { start, end, text, done, malformed };
  // Appends the document's next piece to its argument; false at the document's end.
  using Source = std::function<bool(std::string&)>;

  explicit XmlReader(Source source);

  // A namespace by its URI, as the reader's elements and attributes are named by it.
  int namespace_id(std::string_view uri);

  // The next event. A start gives the element and its attributes, an end the element it closes
  // (an empty element gives a start, then its end); a text gives a run of text, which may come
  // in several events.
  Event next();

  // Whether the element of the last start or end is `local` in the namespace `id`.
  bool is(int id, std::string_view local) const {
    return element_namespace_ == id && element_local_ == local;
  }
  // The element's name as the document writes it.
  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  // A start's attribute by its namespace and local name, or nothing.
  const std::string* attribute(int id, std::string_view local) const;
  // The line of the last event's start.
  long long line() const;
  // What went wrong, after `malformed`.
  const XmlMistake& mistake() const { return mistake_; }

private:
  static constexpr int kNoNamespace = -1;
  struct Attribute {
    std::string name;
    std::string value;
    int namespace_id = kNoNamespace;
  };
  struct OpenElement {
    std::string name;
    std::size_t bindings = 0; // how many namespace bindings it made
    // Its namespace and where its local name starts, as its start resolved them.
    int namespace_id = kNoNamespace;
    std::size_t local_at = 0;
  };
  enum class Step { event, again, wait };

  bool fill();
  Event fail(std::string what, bool unsupported = false);
  Event text_event(std::string_view rest);
  Step markup_step(std::string_view rest, Event& event);
  Event start_tag(std::string_view tag);
  Event end_tag(std::string_view tag);
  // The innermost open element's end: an end tag's, or an empty element's.
  Event close_element();
  Event end_of_document();
  // Where the raw text holds a '&' that is no reference XML has, or npos.
  std::size_t decoded(std::string_view raw, std::string& out) const;
  // The namespace of a qualified name's prefix (the default namespace for no prefix, where
  // `is_element`), and where its local part starts; false for a prefix bound to none.
  bool resolve(std::string_view name, bool is_element, int& id, std::size_t& local_at) const;
  void consume(std::size_t length);

  Source source_;
  bool source_ended_ = false;
  std::string buffer_;
  std::size_t at_ = 0;         // of the first byte not yet read
  long long lines_before_ = 0; // line ends in the bytes dropped from the buffer's front
  std::size_t event_at_ = 0;   // where the last event started, in the buffer
  std::vector<OpenElement> open_;
  bool document_element_closed_ = false;
  bool pending_end_ = false; // an empty element's end, still to be given
  std::unordered_map<std::string, int> namespaces_;
  // Each prefix's bindings, the innermost last ("" the default namespace), and the prefixes in
  // the order they were bound, so that an element's end undoes its own.
  std::unordered_map<std::string, std::vector<int>> bindings_;
  std::vector<std::vector<int>*> bound_;
  std::string name_;
  int element_namespace_ = kNoNamespace;
  std::string_view element_local_;
  std::string text_;
  std::vector<Attribute> attributes_;
  std::vector<std::string_view> attribute_names_; // room for a tag's, sorted to find one twice
  XmlMistake mistake_;
};

} // namespace kit

// A reader of XML as an OpenDocument file writes it, one event at a time: an element's start
// (its name and attributes), its end, and text, the five named entities and character
// references decoded. Comments, processing instructions and the declaration are passed over,
// CDATA sections are text. What it does not read (a document type) and what is not well formed
// end the reading with a mistake, never a crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class XmlReader {
public:
  enum class Event { start, end, text, done, malformed };

  explicit XmlReader(std::string_view xml) : rest_(xml), size_(xml.size()) {}

  // The next event; `name` and `attributes` hold a start's, `name` an end's (an empty element
  // gives a start, then its end), `text` a text's.
  Event next();

  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  // An attribute's value by its qualified name, or nothing.
  const std::string* attribute(std::string_view name) const;
  // Where the reading stopped: the offset of the byte it could not read.
  std::size_t offset() const { return size_ - rest_.size(); }

private:
  Event start_or_end();
  // Passes over the rest up to and with `close` (a comment's, an instruction's end); false where
  // it never comes.
  bool pass_over(std::string_view close);
  bool decoded(std::string_view raw, std::string& out) const;

  std::string_view rest_;
  std::size_t size_;
  bool pending_end_ = false; // an empty element's end, still to be given
  std::string name_;
  std::string text_;
  std::vector<std::pair<std::string, std::string>> attributes_;
};

} // namespace kit

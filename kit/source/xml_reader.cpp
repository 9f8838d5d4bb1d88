// Reading XML's markup and its entities.
#include "source/xml_reader.h"

#include "text/utf8.h"

#include <charconv>

namespace kit {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The colon is a name byte, so "table:table-row" is taken whole, prefix and all. The slash is not,
// so "<text:s/>" gives "text:s" and leaves "/>" for the caller to see.
bool is_name_byte(char c) {
  return !is_space(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}

// Takes a run of name bytes from the front of `rest`.
std::string_view take_name(std::string_view& rest) {
  std::size_t length = 0;
  while (length < rest.size() && is_name_byte(rest[length]))
    ++length;
  std::string_view name = rest.substr(0, length);
  rest.remove_prefix(length);
  return name;
}

void skip_spaces(std::string_view& rest) {
  while (!rest.empty() && is_space(rest.front()))
    rest.remove_prefix(1);
}

} // namespace

// The pointer goes into attributes_, which the next tag clears: use or copy the value before
// calling next() again. Where a name is given twice, the first one is found.
const std::string* XmlReader::attribute(std::string_view name) const {
  for (const auto& [key, value] : attributes_) {
    if (key == name)
      return &value;
  }
  return nullptr;
}

// On false, out holds what was decoded before the mistake and is not to be used.
bool XmlReader::decoded(std::string_view raw, std::string& out) const {
  out.clear();
  while (!raw.empty()) {
    std::size_t amp = raw.find('&');
    out += raw.substr(0, amp);
    if (amp == std::string_view::npos)
      return true;
    raw.remove_prefix(amp + 1);
    std::size_t semicolon = raw.find(';');
    // The longest references needed, such as "#x10FFFF", have 8 characters, so 12 leaves room for
    // a few leading zeros. A stray ampersand is refused here unless a semicolon follows closely.
    if (semicolon == std::string_view::npos || semicolon > 12)
      return false;
    std::string_view entity = raw.substr(0, semicolon);
    raw.remove_prefix(semicolon + 1);
    if (entity == "amp")
      out += '&';
    else if (entity == "lt")
      out += '<';
    else if (entity == "gt")
      out += '>';
    else if (entity == "quot")
      out += '"';
    else if (entity == "apos")
      out += '\'';
    else if (entity.starts_with('#')) {
      const bool hex = entity.starts_with("#x");
      std::string_view digits = entity.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      auto [end, problem] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // from_chars stops quietly at the first character that is no digit, so end has to be
      // compared too: "#12a" would otherwise pass as 12. Zero, surrogates and codes past Unicode's
      // last are refused. "#x41" is read in base 16 as 65, the letter A.
      if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size() ||
          code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
      utf8::append(out, code);
    } else {
      return false;
    }
  }
  return true;
}

XmlReader::Event XmlReader::next() {
  // name_ still holds the empty element's name, so the end given here carries the same name as its
  // start.
  if (pending_end_) {
    pending_end_ = false;
    return Event::end;
  }
  for (;;) {
    if (rest_.empty())
      return Event::done;
    if (rest_.front() != '<') {
      std::size_t end = rest_.find('<');
      std::string_view raw = rest_.substr(0, end);
      // Decoding comes before the text is taken off, so after a bad entity offset() gives the
      // start of this run of text, not the entity itself.
      if (!decoded(raw, text_))
        return Event::malformed;
      rest_.remove_prefix(raw.size());
      return Event::text;
    }
    if (rest_.starts_with("<!--")) {
      if (!pass_over("-->"))
        return Event::malformed;
      continue;
    }
    if (rest_.starts_with("<?")) {
      if (!pass_over("?>"))
        return Event::malformed;
      continue;
    }
    if (rest_.starts_with("<![CDATA[")) {
      // The opening mark is 9 bytes and holds no "]]>", so end is at least 9 and end - 9 cannot
      // wrap; an empty section gives an empty text. Nothing is decoded: an ampersand stands for
      // itself.
      std::size_t end = rest_.find("]]>");
      if (end == std::string_view::npos)
        return Event::malformed;
      text_.assign(rest_.substr(9, end - 9));
      rest_.remove_prefix(end + 3);
      return Event::text;
    }
    // This test has to follow those for comments and CDATA, which begin with the same two
    // characters.
    if (rest_.starts_with("<!"))
      return Event::malformed; // a document type, which no OpenDocument part has
    return start_or_end();
  }
}

bool XmlReader::pass_over(std::string_view close) {
  const std::size_t end = rest_.find(close);
  // rest_ is left alone on failure, so offset() points at the opening that is never closed.
  if (end == std::string_view::npos)
    return false;
  rest_.remove_prefix(end + close.size());
  return true;
}

// Called with rest_ at a '<', which is dropped unchecked.
XmlReader::Event XmlReader::start_or_end() {
  rest_.remove_prefix(1);
  const bool closing = !rest_.empty() && rest_.front() == '/';
  if (closing)
    rest_.remove_prefix(1);
  name_.assign(take_name(rest_));
  if (name_.empty())
    return Event::malformed;
  attributes_.clear();
  for (;;) {
    skip_spaces(rest_);
    if (rest_.starts_with('>')) {
      rest_.remove_prefix(1);
      return closing ? Event::end : Event::start;
    }
    if (!closing && rest_.starts_with("/>")) {
      rest_.remove_prefix(2);
      pending_end_ = true;
      return Event::start;
    }
    // An end tag may hold spaces after its name but no attributes.
    if (closing)
      return Event::malformed;
    std::string_view key = take_name(rest_);
    skip_spaces(rest_);
    if (key.empty() || !rest_.starts_with('='))
      return Event::malformed;
    rest_.remove_prefix(1);
    skip_spaces(rest_);
    if (rest_.empty() || (rest_.front() != '"' && rest_.front() != '\''))
      return Event::malformed;
    const char quote = rest_.front();
    // Only the same quote closes the value, so the other kind may stand inside it. For "ab" in its
    // quotes, end is 3 and the 2 bytes from 1 are the value.
    std::size_t end = rest_.find(quote, 1);
    if (end == std::string_view::npos)
      return Event::malformed;
    std::string value;
    if (!decoded(rest_.substr(1, end - 1), value))
      return Event::malformed;
    attributes_.emplace_back(std::string(key), std::move(value));
    rest_.remove_prefix(end + 1);
  }
}

} // namespace kit

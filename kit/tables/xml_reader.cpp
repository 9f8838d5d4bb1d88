// Reading XML's markup and its entities, the open elements and their namespaces.
#include "tables/xml_reader.h"

#include "text/utf8.h"

#include <algorithm>
#include <charconv>

namespace kit {

namespace {

// How much is asked of the source at a time, and the longest tag, comment or other markup read:
// an OpenDocument part's are a few hundred bytes.
constexpr std::size_t kPiece = 1 << 16;
constexpr std::size_t kLongestMarkup = 1 << 22;
// The most bytes the reader reads between a reference's '&' and its ';': a character reference's
// #x, the last code point's six hex digits and a few zeros before them.
constexpr std::size_t kLongestReference = 12;
// The deepest nesting read: an OpenDocument part nests a few tens of elements.
constexpr std::size_t kDeepest = 1000;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

bool is_blank(std::string_view text) { return std::all_of(text.begin(), text.end(), is_space); }

// The length of a tag from its '<' to its '>', quoted values passed over; 0 if it is not all
// there yet.
std::size_t tag_length(std::string_view rest) {
  char quote = 0;
  for (std::size_t at = 1; at < rest.size(); ++at) {
    const char c = rest[at];
    if (quote != 0) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return at + 1;
    }
  }
  return 0;
}

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

} // namespace

XmlReader::XmlReader(Source source) : source_(std::move(source)) {
  bindings_["xml"].push_back(namespace_id(kXmlNamespace));
}

int XmlReader::namespace_id(std::string_view uri) {
  auto [place, added] =
      namespaces_.try_emplace(std::string(uri), static_cast<int>(namespaces_.size()));
  return place->second;
}

const std::string* XmlReader::attribute(int id, std::string_view local) const {
  for (const Attribute& attribute : attributes_) {
    if (attribute.namespace_id == id &&
        std::string_view(attribute.name).substr(attribute.name.find(':') + 1) == local)
      return &attribute.value;
  }
  return nullptr;
}

long long XmlReader::line() const {
  return 1 + lines_before_ + std::count(buffer_.begin(), buffer_.begin() + event_at_, '\n');
}

bool XmlReader::fill() {
  if (source_ended_)
    return false;
  // The bytes read are dropped once they are most of the buffer, their line ends counted.
  if (at_ > kPiece && at_ > buffer_.size() / 2) {
    lines_before_ += std::count(buffer_.begin(), buffer_.begin() + at_, '\n');
    buffer_.erase(0, at_);
    event_at_ = at_ = 0;
  }
  const std::size_t before = buffer_.size();
  while (buffer_.size() == before && !source_ended_)
    source_ended_ = !source_(buffer_);
  return buffer_.size() > before;
}

XmlReader::Event XmlReader::fail(std::string what, bool unsupported) {
  mistake_ = {line(), std::move(what), unsupported};
  return Event::malformed;
}

void XmlReader::consume(std::size_t length) { at_ += length; }

std::size_t XmlReader::decoded(std::string_view raw, std::string& out) const {
  out.clear();
  const std::size_t size = raw.size();
  while (!raw.empty()) {
    std::size_t amp = raw.find('&');
    out += raw.substr(0, amp);
    if (amp == std::string_view::npos)
      return std::string_view::npos;
    const std::size_t reference_at = size - raw.size() + amp;
    raw.remove_prefix(amp + 1);
    std::size_t semicolon = raw.find(';');
    if (semicolon == std::string_view::npos || semicolon > kLongestReference)
      return reference_at;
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
      if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size() ||
          code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return reference_at;
      utf8::append(out, code);
    } else {
      return reference_at;
    }
  }
  return std::string_view::npos;
}

XmlReader::Event XmlReader::next() {
  if (pending_end_) {
    pending_end_ = false;
    return close_element();
  }
  for (;;) {
    event_at_ = at_;
    const std::string_view rest(buffer_.data() + at_, buffer_.size() - at_);
    if (rest.empty()) {
      if (!fill())
        return end_of_document();
      continue;
    }
    if (rest.front() != '<') {
      if (Event event = text_event(rest); event != Event::done)
        return event;
      if (!fill())
        return fail("the document ends inside a character reference (&...;)");
      continue;
    }
    // Enough of the markup to tell what it is ("<![CDATA[" is the longest opening).
    if (rest.size() < 9 && fill())
      continue;
    Event event = Event::done;
    const Step step = markup_step(rest, event);
    if (step == Step::event)
      return event;
    if (step == Step::again)
      continue;
    if (rest.size() > kLongestMarkup)
      return fail("a tag or a comment longer than " + std::to_string(kLongestMarkup) + " bytes");
    if (!fill())
      return fail("the document ends inside a tag or a comment");
  }
}

// Text up to the next markup; `done` where it must wait for more (a reference cut short).
XmlReader::Event XmlReader::text_event(std::string_view rest) {
  std::string_view raw = rest.substr(0, rest.find('<'));
  if (raw.size() == rest.size() && !source_ended_) {
    // The text may go on in the next piece: a reference it cuts waits for it, if it can still
    // be one; a '&' that a longest reference's bytes do not close is a mistake now, so that a
    // text of no reference is never held whole.
    if (std::size_t amp = raw.rfind('&'); amp != std::string_view::npos &&
                                          raw.find(';', amp) == std::string_view::npos &&
                                          raw.size() - amp - 1 <= kLongestReference)
      raw = raw.substr(0, amp);
    if (raw.empty())
      return Event::done;
  }
  if ((open_.empty()) && !is_blank(raw))
    return fail(document_element_closed_ ? "text after the document's element"
                                         : "text before the document's element");
  if (std::size_t wrong = decoded(raw, text_); wrong != std::string_view::npos) {
    event_at_ += wrong;
    return fail("a '&' that starts no entity or character reference XML has");
  }
  consume(raw.size());
  return Event::text;
}

// A comment or an instruction passed over, a CDATA section or a tag given as `event`, or a wait
// for the rest of it.
XmlReader::Step XmlReader::markup_step(std::string_view rest, Event& event) {
  auto passed_over = [&](std::string_view open, std::string_view close) {
    const std::size_t end = rest.find(close, open.size());
    if (end == std::string_view::npos)
      return Step::wait;
    consume(end + close.size());
    return Step::again;
  };
  auto given = [&](Event what) {
    event = what;
    return Step::event;
  };
  if (rest.starts_with("<!--"))
    return passed_over("<!--", "-->");
  if (rest.starts_with("<?"))
    return passed_over("<?", "?>");
  if (rest.starts_with("<![CDATA[")) {
    const std::size_t end = rest.find("]]>", 9);
    if (end == std::string_view::npos)
      return Step::wait;
    if (open_.empty())
      return given(fail("a CDATA section outside the document's element"));
    text_.assign(rest.substr(9, end - 9));
    consume(end + 3);
    return given(Event::text);
  }
  if (rest.starts_with("<!DOCTYPE"))
    return given(
        fail("a document type declaration (<!DOCTYPE ...>), which the kit does not read", true));
  if (rest.starts_with("<!"))
    return given(fail("markup '<!' that is neither a comment nor a CDATA section"));
  const std::size_t length = tag_length(rest);
  if (length == 0)
    return Step::wait;
  consume(length);
  const std::string_view tag = rest.substr(1, length - 2);
  return given(tag.starts_with('/') ? end_tag(tag.substr(1)) : start_tag(tag));
}

bool XmlReader::resolve(std::string_view name, bool is_element, int& id,
                        std::size_t& local_at) const {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos && !is_element) {
    id = kNoNamespace; // an attribute without a prefix is in no namespace
    local_at = 0;
    return true;
  }
  const std::string prefix(colon == std::string_view::npos ? std::string_view()
                                                           : name.substr(0, colon));
  local_at = colon == std::string_view::npos ? 0 : colon + 1;
  auto bound = bindings_.find(prefix);
  if (bound == bindings_.end() || bound->second.empty()) {
    id = kNoNamespace;
    return prefix.empty();
  }
  id = bound->second.back();
  return true;
}

XmlReader::Event XmlReader::start_tag(std::string_view tag) {
  const bool empty = tag.ends_with('/');
  if (empty)
    tag.remove_suffix(1);
  std::string_view rest = tag;
  const std::string_view name = take_name(rest);
  if (name.empty())
    return fail("a '<' that starts no tag");
  if (document_element_closed_)
    return fail("a second document element <" + std::string(name) + ">");
  if (open_.size() == kDeepest)
    return fail("elements nested deeper than " + std::to_string(kDeepest));
  attributes_.clear();
  OpenElement element{std::string(name), 0};
  for (;;) {
    const bool spaced = !rest.empty() && is_space(rest.front());
    skip_spaces(rest);
    if (rest.empty())
      break;
    std::string_view key = take_name(rest);
    skip_spaces(rest);
    if (!spaced || key.empty() || !rest.starts_with('='))
      return fail("a tag <" + std::string(name) + "> whose attributes are not name=\"value\"");
    rest.remove_prefix(1);
    skip_spaces(rest);
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\''))
      return fail("an attribute " + std::string(key) + " whose value is not quoted");
    const char quote = rest.front();
    const std::size_t end = rest.find(quote, 1);
    std::string value;
    if (decoded(rest.substr(1, end - 1), value) != std::string_view::npos)
      return fail("a '&' that starts no entity or character reference XML has");
    rest.remove_prefix(end + 1);
    if (key == "xmlns" || key.starts_with("xmlns:")) {
      const std::string prefix(key == "xmlns" ? std::string_view() : key.substr(6));
      std::vector<int>& bindings = bindings_[prefix];
      bindings.push_back(namespace_id(value));
      bound_.push_back(&bindings);
      ++element.bindings;
    } else {
      attributes_.push_back({std::string(key), std::move(value), kNoNamespace});
    }
  }
  // An attribute given twice is not well formed.
  if (attributes_.size() > 1) {
    std::vector<std::string_view>& names = attribute_names_;
    names.clear();
    for (const Attribute& attribute : attributes_)
      names.push_back(attribute.name);
    std::sort(names.begin(), names.end());
    if (auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end())
      return fail("the attribute " + std::string(*twice) + " given twice in <" + std::string(name) +
                  ">");
  }
  // Namespaces are resolved once every binding of the tag is known, as its own apply to it.
  for (Attribute& attribute : attributes_) {
    std::size_t local_at = 0;
    if (!resolve(attribute.name, false, attribute.namespace_id, local_at))
      return fail("the prefix of " + attribute.name + " is bound to no namespace");
  }
  if (!resolve(name, true, element.namespace_id, element.local_at))
    return fail("the prefix of <" + std::string(name) + "> is bound to no namespace");
  name_ = element.name;
  element_namespace_ = element.namespace_id;
  element_local_ = std::string_view(name_).substr(element.local_at);
  open_.push_back(std::move(element));
  pending_end_ = empty;
  return Event::start;
}

XmlReader::Event XmlReader::end_tag(std::string_view tag) {
  std::string_view rest = tag;
  const std::string_view name = take_name(rest);
  skip_spaces(rest);
  if (name.empty() || !rest.empty())
    return fail("an end tag that is not </name>");
  if (open_.empty())
    return fail("the end tag </" + std::string(name) + "> closes no element");
  if (name != open_.back().name)
    return fail("the end tag </" + std::string(name) + "> where <" + open_.back().name +
                "> is open");
  return close_element();
}

XmlReader::Event XmlReader::close_element() {
  OpenElement element = std::move(open_.back());
  open_.pop_back();
  for (std::size_t b = 0; b < element.bindings; ++b) {
    bound_.back()->pop_back();
    bound_.pop_back();
  }
  name_ = std::move(element.name);
  element_namespace_ = element.namespace_id;
  element_local_ = std::string_view(name_).substr(element.local_at);
  document_element_closed_ = open_.empty();
  attributes_.clear();
  return Event::end;
}

XmlReader::Event XmlReader::end_of_document() {
  if (!open_.empty())
    return fail("the document ends with <" + open_.back().name + "> still open");
  if (!document_element_closed_)
    return fail("the document holds no element");
  return Event::done;
}

} // namespace kit

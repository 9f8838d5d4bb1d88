// The workbench's requests as the page's script makes them (embind): its strings and byte arrays
// in, plain JavaScript objects out (a page's places as one JSON text).
#include "workbench/workbench.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace kit {
namespace {

using emscripten::val;

// A property of an object of the script's, where it holds a text that is not empty.
std::optional<std::string> text_of(const val& object, const char* name) {
  if (object.isUndefined() || object.isNull())
    return std::nullopt;
  const val property = object[name];
  if (property.isUndefined() || property.isNull())
    return std::nullopt;
  std::string text = property.as<std::string>();
  if (text.empty())
    return std::nullopt;
  return text;
}

bool flag_of(const val& object, const char* name) {
  const val property = object[name];
  return !property.isUndefined() && property.as<bool>();
}

// A text as a JSON string: its quotes, backslashes and control characters escaped.
void append_json(std::string& json, std::string_view text) {
  json += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kDigits[] = "0123456789abcdef";
      json += "\\u00";
      json += kDigits[static_cast<unsigned char>(c) >> 4];
      json += kDigits[c & 0xf];
    } else {
      json += c;
    }
  }
  json += '"';
}

// The places of each line as one JSON text, each place [column, length, [readings]] (its line
// is the line's index), which the page parses when she first clicks: a long text has a place
// for each character, and as objects they cost more to make, to send from the worker and to take
// in than drawing the page does.
std::string places_json(const std::vector<std::vector<ShownPlace>>& lines) {
  std::string json = "[";
  for (const std::vector<ShownPlace>& line : lines) {
    if (json.size() > 1)
      json += ',';
    json += '[';
    bool first = true;
    for (const ShownPlace& place : line) {
      if (!first)
        json += ',';
      first = false;
      json += '[';
      json += std::to_string(place.column);
      json += ',';
      json += std::to_string(place.length);
      json += ",[";
      for (std::size_t i = 0; i < place.readings.size(); ++i) {
        if (i > 0)
          json += ',';
        append_json(json, place.readings[i]);
      }
      json += "]]";
    }
    json += ']';
  }
  return json + "]";
}

val array_of(const std::vector<std::string>& texts) {
  val array = val::array();
  for (const std::string& text : texts)
    array.call<void>("push", text);
  return array;
}

class PageWorkbench {
public:
  // `bytes` is a table's or a source's, given as a byte array or a string; `choices` the columns
  // chosen (characters, readings, parts, examples) and the accent.
  val give(const std::string& role, const std::string& name, std::string bytes,
           const val& choices) {
    const ColumnOptions columns{text_of(choices, "characters"), text_of(choices, "readings"),
                                text_of(choices, "parts"), text_of(choices, "examples"),
                                text_of(choices, "accent")};
    const Given given =
        workbench_.give(role == "also" ? DictionaryRole::also : DictionaryRole::dictionary, name,
                        std::move(bytes), columns);
    val answer = val::object();
    answer.set("taken", given.taken);
    answer.set("source", given.source);
    answer.set("name", given.name);
    answer.set("messages", given.messages);
    if (given.columns)
      answer.set("columns", array_of(*given.columns));
    return answer;
  }

  val own(std::string source) {
    const Given given = workbench_.own(std::move(source));
    val answer = val::object();
    answer.set("taken", given.taken);
    answer.set("messages", given.messages);
    return answer;
  }

  val draw(std::string text, const val& options) {
    DrawOptions asked;
    asked.accent = text_of(options, "accent");
    asked.marks = flag_of(options, "marks");
    asked.sandhi = flag_of(options, "sandhi");
    asked.doubtful = flag_of(options, "doubtful");
    asked.title = text_of(options, "title").value_or("");
    asked.language =
        text_of(options, "lang") == "en" ? PageLanguage::english : PageLanguage::chinese;
    const Drawn drawn = workbench_.draw(std::move(text), asked);
    val answer = val::object();
    answer.set("drawn", drawn.drawn);
    answer.set("page", drawn.page);
    answer.set("lines", places_json(drawn.lines));
    answer.set("messages", drawn.messages);
    return answer;
  }

  void forget() { workbench_.forget(); }

private:
  Workbench workbench_;
};

} // namespace
} // namespace kit

EMSCRIPTEN_BINDINGS(tarnavelo_workbench) {
  emscripten::class_<kit::PageWorkbench>("Workbench")
      .constructor<>()
      .function("give", &kit::PageWorkbench::give)
      .function("own", &kit::PageWorkbench::own)
      .function("draw", &kit::PageWorkbench::draw)
      .function("forget", &kit::PageWorkbench::forget);
}

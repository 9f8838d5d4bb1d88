// The workbench's requests as the page's script makes them (embind): its strings and byte arrays
// in, plain JavaScript objects out.
#include "workbench/workbench.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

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
    answer.set("messages", given.messages);
    if (given.columns)
      answer.set("columns", array_of(*given.columns));
    return answer;
  }

  val own(std::string source) {
    const std::string messages = workbench_.own(std::move(source));
    val answer = val::object();
    answer.set("taken", messages.empty());
    answer.set("messages", messages);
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
    val lines = val::array();
    for (const std::vector<ShownPlace>& line : drawn.lines) {
      val places = val::array();
      for (const ShownPlace& place : line) {
        val shown = val::object();
        shown.set("line", place.line);
        shown.set("column", place.column);
        shown.set("length", place.length);
        shown.set("readings", array_of(place.readings));
        places.call<void>("push", shown);
      }
      lines.call<void>("push", places);
    }
    val answer = val::object();
    answer.set("drawn", drawn.drawn);
    answer.set("page", drawn.page);
    answer.set("lines", lines);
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

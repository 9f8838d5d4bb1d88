// The XML reader over a document that comes in pieces: the same events whatever the pieces, and a
// mistake named by its line.
#include "tables/xml_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kit {

namespace {

// A document given `piece` bytes at a time.
XmlReader::Source pieces_of(std::string document, std::size_t piece) {
  return [document = std::move(document), at = std::size_t{0}, piece](std::string& out) mutable {
    if (at == document.size())
      return false;
    out.append(document, at, piece);
    at = std::min(document.size(), at + piece);
    return true;
  };
}

// Every event of a document, texts joined, or the mistake that ended it.
std::string events_of(XmlReader::Source source) {
  XmlReader xml(std::move(source));
  const int office = xml.namespace_id("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
  std::string events;
  std::string text;
  for (;;) {
    const XmlReader::Event event = xml.next();
    if (event != XmlReader::Event::text && !text.empty()) {
      events += "'" + text + "' ";
      text.clear();
    }
    switch (event) {
      case XmlReader::Event::start:
        events += "<" + xml.name();
        if (const std::string* value = xml.attribute(office, "value"))
          events += " value=" + *value;
        events += xml.is(office, "body") ? " (body)> " : "> ";
        break;
      case XmlReader::Event::end:
        events += "</" + xml.name() + "> ";
        break;
      case XmlReader::Event::text:
        text += xml.text();
        break;
      case XmlReader::Event::done:
        return events + "done";
      case XmlReader::Event::malformed:
        return events + "line " + std::to_string(xml.mistake().line) + ": " + xml.mistake().what;
    }
  }
}

} // namespace

TEST(XmlReader, GivesTheSameEventsWhateverThePiecesAndResolvesPrefixesByTheirUri) {
  const std::string document =
      "<?xml version=\"1.0\"?>\n<!-- a comment -->\n"
      "<o:document-content xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">\n"
      "  <o:body o:value='a &amp; b'>x &lt;&#x4E2A;&#20010;<![CDATA[<y>]]></o:body>\n"
      "  <body xmlns=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"><e/></body>\n"
      "  <body/>\n"
      "</o:document-content>\n";
  const std::string expected =
      "'\n\n' <o:document-content> '\n  ' <o:body value=a & b (body)> 'x <个个<y>' </o:body> "
      "'\n  ' <body (body)> <e> </e> </body> '\n  ' <body> </body> '\n' </o:document-content> "
      "'\n' done";
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, document.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(events_of(pieces_of(document, piece)), expected);
  }
}

TEST(XmlReader, AMistakeNamesItsLine) {
  const struct {
    std::string document, ending;
  } cases[] = {
      {"<a>\n<b>\n</a>", "line 3: the end tag </a> where <b> is open"},
      {"<a>\n<b>\n</b>\n", "line 4: the document ends with <a> still open"},
      {"<a>\n</a>\n</a>", "line 3: the end tag </a> closes no element"},
      {"</>", "line 1: an end tag that is not </name>"},
      {"<a>\n<b c=\"1\" d=\"\" c=\"2\"/></a>", "line 2: the attribute c given twice in <b>"},
      {"<a>\n</a>\n<b/>", "line 3: a second document element <b>"},
      {"x<a/>", "line 1: text before the document's element"},
      {"<a>\n<p:b/></a>", "line 2: the prefix of <p:b> is bound to no namespace"},
      {"<a>\n&nbsp;</a>", "line 2: a '&' that starts no entity or character reference XML has"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>",
       "line 2: a document type declaration (<!DOCTYPE ...>), which the kit does not read"},
      {"<a>\n<b c=\"1\"", "line 2: the document ends inside a tag or a comment"},
      {"", "line 1: the document holds no element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    for (std::size_t piece : {std::size_t{1}, std::size_t{1} << 20}) {
      const std::string events = events_of(pieces_of(c.document, piece));
      EXPECT_EQ(events.substr(events.find("line ")), c.ending) << events;
    }
  }
}

} // namespace kit

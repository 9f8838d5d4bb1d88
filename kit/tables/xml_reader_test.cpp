// The XML reader over a document that comes in pieces: the same events whatever the pieces, and a
// mistake named by its line.
#include "sheet_content.h"
#include "tables/xml_reader.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace kit {

namespace {

using tests::content_of;

// A document given `piece` bytes at a time.
XmlReader::Source pieces_of(std::string document, std::size_t piece) {
  // The position lives in the closure, so `mutable` is needed and each copy of the source goes on
  // from its own place.
  return [document = std::move(document), at = std::size_t{0}, piece](std::string& out) mutable {
    // The last bytes are handed over with true, and only the call after them gives false. An empty
    // document gives false at the first call.
    if (at == document.size())
      return false;
    // `append` takes what is left when fewer than `piece` bytes remain. A `piece` of 0 would
    // append nothing and return true for ever, so callers must pass at least 1.
    out.append(document, at, piece);
    // Held to the document's size, because the end is found by equality: five bytes taken two at a
    // time go 0, 2, 4, 5, not 6.
    at = std::min(document.size(), at + piece);
    return true;
  };
}

// Every event of a document, texts joined, or the mistake that ended it.
std::string events_of(XmlReader::Source source) {
  XmlReader xml(std::move(source));
  // One id serves both the attribute lookup and the element check below, whatever prefix the
  // document binds to this URI.
  const int office = xml.namespace_id("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
  std::string events;
  std::string text;
  for (;;) {
    const XmlReader::Event event = xml.next();
    // Where a run of text is split may depend on the pieces, so it is gathered and written only
    // when another kind of event comes. Text before a mistake or the end is therefore written too,
    // ahead of the closing words.
    if (event != XmlReader::Event::text && !text.empty()) {
      events += "'" + text + "' ";
      text.clear();
    }
    switch (event) {
      case XmlReader::Event::start:
        events += "<" + xml.name();
        // Only a `value` in the office namespace is shown; other attributes leave no trace in the
        // result.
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
  // The line ends on both sides of the comment join into one text, as a comment gives no event.
  // `o:body` and the first `body` are both marked (body), one by its prefix and one by the default
  // namespace. The last `body` is not, since that default binding ended with the element that made
  // it. Both character references are the same character: hexadecimal 4E2A is 20010.
  const std::string expected =
      "'\n\n' <o:document-content> '\n  ' <o:body value=a & b (body)> 'x <个个<y>' </o:body> "
      "'\n  ' <body (body)> <e> </e> </body> '\n  ' <body> </body> '\n' </o:document-content> "
      "'\n' done";
  // A piece of 1 splits every tag, reference and CDATA mark, while the document's size hands over
  // everything in one call.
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
    // The second size is longer than any of these documents, so each is also read from a single
    // piece.
    for (std::size_t piece : {std::size_t{1}, std::size_t{1} << 20}) {
      const std::string events = events_of(pieces_of(c.document, piece));
      // Only the part from the mistake on is compared, so no document here may hold "line " in its
      // names or text. If the reading ended in `done`, `find` would give npos and `substr` would
      // throw, which also fails the test.
      EXPECT_EQ(events.substr(events.find("line ")), c.ending) << events;
    }
  }
}

TEST(XmlReader, RefusesEachMalformedDocumentWithItsMistake) {
  const std::string deep = [] {
    std::string nested;
    // One element more than the 1000 the expected mistake allows, so the last start is the one
    // refused.
    for (int i = 0; i < 1001; ++i)
      nested += "<a>";
    return nested;
  }();
  const struct {
    std::string document, ending;
    bool unsupported = false;
  } cases[] = {
      // Cut short.
      {"<a>\n&am", "line 2: a '&' that starts no entity or character reference XML has"},
      {"<a><!-- never closed", "line 1: the document ends inside a tag or a comment"},
      {"<a><![CDATA[x", "line 1: the document ends inside a tag or a comment"},
      {"<a", "line 1: the document ends inside a tag or a comment"},
      // Bad references, in text and in attributes.
      {"<a>&#0;</a>", "line 1: a '&' that starts no entity or character reference XML has"},
      {"<a>&#xD800;</a>", "line 1: a '&' that starts no entity or character reference XML has"},
      {"<a>&#x110000;</a>", "line 1: a '&' that starts no entity or character reference XML has"},
      {"<a>&#99999999999999999999;</a>",
       "line 1: a '&' that starts no entity or character reference XML has"},
      {"<a>&#x;</a>", "line 1: a '&' that starts no entity or character reference XML has"},
      {"<a>&#12a;</a>", "line 1: a '&' that starts no entity or character reference XML has"},
      {"<a>& b;</a>", "line 1: a '&' that starts no entity or character reference XML has"},
      {"<a b=\"&x;\"/>", "line 1: a '&' that starts no entity or character reference XML has"},
      // Bad tags and nesting.
      {"<a>\n< b/></a>", "line 2: a '<' that starts no tag"},
      {"<a>\n<!ELEMENT a></a>",
       "line 2: markup '<!' that is neither a comment nor a CDATA section"},
      {"<![CDATA[x]]><a/>", "line 1: a CDATA section outside the document's element"},
      {"<a/>text", "line 1: text after the document's element"},
      {"<a b/>", "line 1: a tag <a> whose attributes are not name=\"value\""},
      {"<a b=c/>", "line 1: an attribute b whose value is not quoted"},
      {"<a p:b=\"1\"/>", "line 1: the prefix of p:b is bound to no namespace"},
      {deep, "line 1: elements nested deeper than 1000"},
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
       "line 1: a document type declaration (<!DOCTYPE ...>), which the kit does not read", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      XmlReader xml(pieces_of(c.document, piece));
      XmlReader::Event event;
      // Reaching `done` leaves the test at once, so a document wrongly accepted cannot keep this
      // loop running.
      while ((event = xml.next()) != XmlReader::Event::malformed)
        ASSERT_NE(event, XmlReader::Event::done);
      EXPECT_EQ("line " + std::to_string(xml.mistake().line) + ": " + xml.mistake().what, c.ending);
      EXPECT_EQ(xml.mistake().unsupported, c.unsupported);
    }
  }
}

TEST(XmlReader, RefusesAnUnclosedReferenceWithoutWaitingForTheRestOfTheText) {
  // A '&' that no ';' closes within a reference's length, in a text that runs on: the mistake is
  // said at once, not once the whole text has been held.
  const std::string document = "<a>&" + std::string(1 << 20, 'b') + "</a>";
  // Declared before the reader, whose source holds a reference to it.
  std::size_t given = 0;
  XmlReader xml([&, piece = pieces_of(document, 100)](std::string& bytes) mutable {
    // The source appends, and the string may already hold unread bytes, so only its growth is
    // counted.
    const std::size_t before = bytes.size();
    const bool more = piece(bytes);
    given += bytes.size() - before;
    return more;
  });
  XmlReader::Event event;
  while ((event = xml.next()) != XmlReader::Event::malformed)
    ASSERT_NE(event, XmlReader::Event::done);
  EXPECT_EQ(xml.mistake().what, "a '&' that starts no entity or character reference XML has");
  // The limit is 131072 bytes, an eighth of the text's 1048576, so it leaves room for buffering
  // but not for holding the whole text.
  EXPECT_LT(given, std::size_t{1} << 17);
}

TEST(XmlReader, DecodesEveryReferenceXmlHas) {
  // One byte at a time, so every reference arrives split. The attribute has no namespace and is
  // not printed: its references need only be accepted. Inside CDATA, `&amp;` stays as written.
  EXPECT_EQ(events_of(pieces_of("<a b=\"&lt;&#x4E00;\">&amp;&lt;&gt;&quot;&apos;&#20013;&#x1F600;"
                                "<![CDATA[&amp;<]]></a>",
                                1)),
            "<a> '&<>\"'\u4E2D\U0001F600&amp;<' </a> done");
}

// Every start of a document, and the document with any one byte changed, is read to its end or to
// a mistake: never a crash, and never more events than it has bytes.
TEST(XmlReader, ReadsEveryCutAndChangedDocumentToAnEndOrAMistake) {
  const std::string document =
      content_of("<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\"2\">"
                 "<table:table-cell><text:p>&#x963F;&amp;<!-- x --></text:p></table:table-cell>"
                 "</table:table-row></table:table>");
  // A fixed seed makes the same changes in every run, so a failure can be repeated.
  std::mt19937 random(35);
  // The length is given because the last byte is a NUL, which would otherwise end the string
  // early. The byte E9 begins a longer UTF-8 sequence that the bytes after it need not complete.
  const std::string_view bytes("<>/&;\"=:!-[]? \nax\xE9\0", 19);
  // The last round, with `at` equal to the size, reads the whole document uncut and unchanged.
  for (std::size_t at = 0; at <= document.size(); ++at) {
    std::string changed = document;
    if (at < changed.size())
      changed[at] = bytes[random() % bytes.size()];
    for (const std::string& variant : {document.substr(0, at), changed}) {
      // The piece runs through 1 to 5 as `at` grows, for example 3 at 7, so cuts and changes meet
      // different splits.
      XmlReader xml(pieces_of(variant, 1 + at % 5));
      std::size_t events = 0;
      XmlReader::Event event;
      // The closing event is not counted, so an empty variant must end at its first call. The
      // bound also stops a reader that gives events without moving on.
      while ((event = xml.next()) != XmlReader::Event::done && event != XmlReader::Event::malformed)
        ASSERT_LE(++events, variant.size()) << variant;
    }
  }
}

} // namespace kit

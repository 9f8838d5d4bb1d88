// The language of a page's own words (its heading's line, counts, legend and footer): the
// Traditional Chinese of the page's text, or English.
#pragma once

namespace kit {

enum class PageLanguage { chinese, english };

} // namespace kit

// The fast road of writing, for a caller that writes many records to one unit in a row: each
// record of one item is stored straight into the stream's buffer when there is room and its item
// holds no line feed to translate; any other takes the slow road. write_list and write_fixed
// write their single records through it too, so that both give the same bytes, the same failures
// and the same whole records for a signal to find.
#pragma once

#include "layer.h"

#include <atomic>
#include <string_view>

namespace records {

class RecordWriter {
public:
  // While the writer is in use, nothing else may write to the unit or read from it.
  explicit RecordWriter(int unit) : unit_(unit), stream_(unit_table[unit].stream) { reload(); }
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // As write_list(unit, text).
  void write_list(std::string_view text) {
    if (put_ < room_end_ && text.size() + 3 <= Stream::kShortRecord) {
      char* out = put_;
      *out++ = ' ';
      if (copy_without_line_feed(out, text.data(), text.size())) {
        end_record(out + text.size(), TextForm::list);
        return;
      }
    }
    write_list_slowly(unit_, {text});
    reload();
  }

  // As write_fixed(unit, layout, item).
  void write_fixed(const Layout& layout, std::string_view item) {
    if (has_room(layout, item.size())) {
      char* out = store_lead(layout);
      if (copy_without_line_feed(out, item.data(), item.size())) {
        end_record(out + item.size(), TextForm::none);
        return;
      }
    }
    write_fixed_slowly(unit_, layout, {item});
    reload();
  }
  void write_fixed(const Layout& layout, LineFreeText item) {
    if (has_room(layout, item.text.size())) {
      char* out = store_lead(layout);
      copy_bytes(out, item.text.data(), item.text.size());
      end_record(out + item.text.size(), TextForm::none);
      return;
    }
    write_fixed_slowly(unit_, layout, {item.text});
    reload();
  }

private:
  // The stream's fast road, as the slow road leaves it: where its buffered bytes end, and where
  // a short record no longer fits (the buffer's start while the road is closed). Kept here, a
  // record is stored without waiting to read back where the record before it ended.
  void reload() {
    put_ = stream_.short_record_start();
    room_end_ = stream_.short_record_room_end();
  }

  // Whether a record of the layout's lead and one item of `size` bytes takes the fast road.
  bool has_room(const Layout& layout, std::size_t size) const {
    return layout.lead_then_items && layout.character_fields == 1 && put_ < room_end_ &&
           layout.lead.size() + size + 2 <= Stream::kShortRecord;
  }
  // Stores the layout's lead; where the item goes.
  char* store_lead(const Layout& layout) const {
    copy_bytes(put_, layout.lead.data(), layout.lead.size());
    return put_ + layout.lead.size();
  }

  // A record stored straight into the buffer changes nothing but the buffer and its end, in one
  // store, so it needs none of the marks that keep a signal from ending the run inside an
  // operation. What the fatal diagnostic would say of it is set all the same.
  void end_record(char* end, TextForm form) {
    stream_.end_short_record(end);
    put_ = end + 2;
    statement.unit = static_cast<std::int16_t>(unit_);
    statement.direction = Direction::writing;
    statement.form = form;
  }

  int unit_;
  Stream& stream_;
  char* put_;
  char* room_end_;
};

} // namespace records

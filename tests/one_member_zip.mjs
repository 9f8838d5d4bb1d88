// A zip archive of one member, as the page's and the wasm build's tests make OpenDocument files of
// their own content.

// A zip archive of one member, its data as given; the directory says `size` and `crc`.
export function oneMemberZip(name, data, method, size, crc) {
  const fields = (central) => {
    const header = Buffer.alloc(central ? 46 : 30);
    let at = 0;
    const u16 = (v) => (header.writeUInt16LE(v, at), (at += 2));
    const u32 = (v) => (header.writeUInt32LE(v >>> 0, at), (at += 4));
    u32(central ? 0x02014b50 : 0x04034b50);
    if (central) u16(20);
    u16(20), u16(0), u16(method), u32(0), u32(crc), u32(data.length), u32(size);
    u16(Buffer.byteLength(name)), u16(0);
    if (central) u16(0), u16(0), u16(0), u32(0), u32(0);
    return Buffer.concat([header, Buffer.from(name)]);
  };
  const local = Buffer.concat([fields(false), data]);
  const central = fields(true);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(1, 8);
  end.writeUInt16LE(1, 10);
  end.writeUInt32LE(central.length, 12);
  end.writeUInt32LE(local.length, 16);
  return Buffer.concat([local, central, end]);
}

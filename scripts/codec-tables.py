#!/usr/bin/env python3
"""Writes the C++ tables of the text codecs that a Python source may name in its coding line.

The tables are taken from the codecs of the Python that the program embeds, so that a file reads in a Pad as that
Python reads it. Run by the build; the output is a source file of the build folder.
"""

import codecs
import encodings.aliases
import sys

# Codecs that transform bytes, or whose text is not ASCII where a coding line stands, cannot be a source's encoding.
NOT_SOURCE = {
    'base64_codec', 'bz2_codec', 'hex_codec', 'quopri_codec', 'rot_13', 'uu_codec', 'zlib_codec', 'mbcs', 'oem',
    'cp037', 'cp1026', 'cp1140', 'cp273', 'cp424', 'cp500', 'cp875',
    'utf_16', 'utf_16_be', 'utf_16_le', 'utf_32', 'utf_32_be', 'utf_32_le', 'utf_8', 'utf_8_sig', 'utf_7',
}
# Codecs that switch between character sets by escape sequences; the system's converter reads and writes them.
STATEFUL = {
    'iso2022_jp': 'ISO-2022-JP', 'iso2022_jp_1': 'ISO-2022-JP-2', 'iso2022_jp_2': 'ISO-2022-JP-2',
    'iso2022_jp_2004': 'ISO-2022-JP-3', 'iso2022_jp_3': 'ISO-2022-JP-3', 'iso2022_jp_ext': 'ISO-2022-JP-2',
    'iso2022_kr': 'ISO-2022-KR', 'hz': '',
}
GB18030_SUPPLEMENTARY = 0x90  # lead byte of the four-byte sequences that count the planes above the first


def codec_names():
    names = set(encodings.aliases.aliases.values())
    names.update(['cp720', 'cp737', 'cp856', 'cp874', 'cp1006', 'koi8_t', 'koi8_u', 'mac_arabic', 'mac_croatian',
                  'mac_farsi', 'mac_romanian', 'palmos', 'ascii', 'latin_1', 'cp858', 'koi8_r'])
    kept = []
    for name in sorted(names):
        if name in NOT_SOURCE:
            continue
        try:
            codecs.lookup(name)
        except LookupError:
            continue
        kept.append(name)
    return kept


def is_single_byte(name):
    for lead in range(0x80, 0x100):
        try:
            codecs.getincrementaldecoder(name)().decode(bytes([lead]), final=False)
        except UnicodeDecodeError:
            continue
        if codecs.getincrementaldecoder(name)().decode(bytes([lead]), final=False) == '':
            return False
    return True


def sequences(name):
    """Every complete byte sequence of the codec and its text."""
    found = {}

    def walk(prefix):
        first = prefix[0] if prefix else None
        for byte in range(256):
            sequence = prefix + bytes([byte])
            if name == 'gb18030' and len(sequence) == 2 and first >= GB18030_SUPPLEMENTARY and 0x30 <= byte <= 0x39:
                continue
            try:
                out = codecs.getincrementaldecoder(name)().decode(sequence, final=False)
            except UnicodeDecodeError:
                continue
            if out:
                try:
                    found[sequence] = sequence.decode(name)
                except UnicodeDecodeError:
                    pass
            elif len(sequence) < 4:
                walk(sequence)

    walk(b'')
    return found


def main():
    out = open(sys.argv[1], 'w', encoding='ascii') if len(sys.argv) > 1 else sys.stdout
    out.write('// Written by scripts/codec-tables.py from the codecs of the embedded Python.\n')
    out.write('#include "platform/codec_tables.h"\n\nnamespace tavrik::codec_tables {\n\n')
    names = codec_names()
    singles, multis, stateful = [], [], []
    for name in names:
        if name in STATEFUL:
            stateful.append(name)
        elif is_single_byte(name):
            singles.append(name)
        else:
            multis.append(name)

    for name in singles:
        cells = []
        for byte in range(256):
            try:
                text = bytes([byte]).decode(name)
                cells.append('0x%x' % ord(text) if len(text) == 1 else '0xFFFFFFFF')
            except UnicodeDecodeError:
                cells.append('0xFFFFFFFF')
        out.write('constexpr char32_t single_%s[256] = {%s};\n' % (name, ','.join(cells)))

    for name in multis:
        found = sequences(name)
        decode = sorted(found.items(), key=lambda item: (len(item[0]), item[0]))
        rows = []
        for sequence, text in decode:
            value = int.from_bytes(sequence, 'big')
            second = ord(text[1]) if len(text) > 1 else 0
            rows.append('{0x%x,%d,0x%x,0x%x}' % (value, len(sequence), ord(text[0]), second))
        out.write('constexpr Sequence decode_%s[] = {%s};\n' % (name, ','.join(rows)))
        encode = {}
        for text in set(found.values()):
            try:
                encode[text] = text.encode(name)
            except UnicodeEncodeError:
                pass
        rows = []
        for text, sequence in sorted(encode.items(), key=lambda item: (ord(item[0][0]), ord(item[0][1]) if len(item[0]) > 1 else 0)):
            second = ord(text[1]) if len(text) > 1 else 0
            rows.append('{0x%x,%d,0x%x,0x%x}' % (int.from_bytes(sequence, 'big'), len(sequence), ord(text[0]), second))
        out.write('constexpr Sequence encode_%s[] = {%s};\n' % (name, ','.join(rows)))

    out.write('\nconstexpr Codec codecList[] = {\n')
    for name in singles:
        out.write('    {"%s", Kind::SingleByte, single_%s, {}, {}, {}},\n' % (name, name))
    for name in multis:
        out.write('    {"%s", Kind::MultiByte, nullptr, decode_%s, encode_%s, {}},\n' % (name, name, name))
    for name in stateful:
        kind = 'Kind::Hz' if name == 'hz' else 'Kind::Converter'
        out.write('    {"%s", %s, nullptr, {}, {}, "%s"},\n' % (name, kind, STATEFUL[name]))
    out.write('};\nconst std::span<const Codec> codecs = codecList;\n\n')

    known = set(names)
    aliases = {alias: codec for alias, codec in encodings.aliases.aliases.items() if codec in known}
    for name in names:
        aliases.setdefault(name, name)
    # UTF-8 is read apart from the tables.
    for alias, codec in encodings.aliases.aliases.items():
        if codec in ('utf_8', 'utf_8_sig'):
            aliases[alias] = codec
    aliases.setdefault('utf_8', 'utf_8')
    aliases.setdefault('utf_8_sig', 'utf_8_sig')
    out.write('constexpr Alias aliasList[] = {\n')
    for alias in sorted(aliases):
        out.write('    {"%s", "%s"},\n' % (alias, aliases[alias]))
    out.write('};\nconst std::span<const Alias> aliases = aliasList;\n\n} // namespace tavrik::codec_tables\n')

    out.close()


main()

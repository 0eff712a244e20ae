#pragma once
// The smallest valid files of a few media formats, made in code for the metadata tests and
// benches: the libraries under test write their tags into them. No bytes come from elsewhere.

#include <cstdint>
#include <string>

namespace ravelin::testing {

namespace media_detail {

inline void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v >> 16);
    put16(s, v & 0xFFFF);
}
inline void put32le(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

// The CRC of an Ogg page (polynomial 0x04C11DB7, not reflected, starting at 0).
inline uint32_t ogg_crc(const std::string& page) {
    uint32_t crc = 0;
    for (const char ch : page) {
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(ch)) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// One Ogg page holding the packets (each shorter than 255 bytes).
inline std::string ogg_page(uint8_t type, uint32_t sequence, uint64_t granule,
                            std::initializer_list<std::string> packets) {
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(type);
    for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i));
    put32le(page, 0x52617656);  // stream serial number
    put32le(page, sequence);
    put32le(page, 0);  // CRC, filled in below
    page += static_cast<char>(packets.size());
    for (const std::string& p : packets) page += static_cast<char>(p.size());
    for (const std::string& p : packets) page += p;
    const uint32_t crc = ogg_crc(page);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<char>(crc >> (8 * i));
    return page;
}

inline std::string mp4_box(const char* type, const std::string& body) {
    std::string box;
    put32(box, static_cast<uint32_t>(8 + body.size()));
    box += type;
    return box + body;
}

}  // namespace media_detail

// A baseline JPEG of one grey pixel: quantisation table, frame, one-code Huffman tables, scan.
inline std::string minimal_jpeg() {
    using namespace media_detail;
    std::string j = "\xFF\xD8";
    j += "\xFF\xDB";  // DQT: table 0, 64 ones
    put16(j, 67);
    j += '\0';
    j.append(64, '\x01');
    j += "\xFF\xC0";  // SOF0: 8 bits, 1x1, one component, table 0
    put16(j, 11);
    j += '\x08';
    put16(j, 1);
    put16(j, 1);
    j += std::string("\x01\x01\x11\x00", 4);
    for (const char table : {'\x00', '\x10'}) {  // DHT: DC 0 and AC 0, one code of length 1
        j += "\xFF\xC4";
        put16(j, 20);
        j += table;
        j += '\x01';
        j.append(15, '\0');
        j += '\0';  // symbol 0: DC difference 0, AC end of block
    }
    j += "\xFF\xDA";  // SOS: one component, tables 0/0
    put16(j, 8);
    j += std::string("\x01\x01\x00\x00\x3F\x00", 6);
    j += '\x3F';  // DC code 0, EOB code 0, padded with ones
    j += "\xFF\xD9";
    return j;
}

// Ten MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, mono) of silence.
inline std::string minimal_mp3() {
    std::string frame("\xFF\xFB\x90\xC0", 4);
    frame.append(417 - 4, '\0');
    std::string s;
    for (int i = 0; i < 10; ++i) s += frame;
    return s;
}

// A FLAC stream of no frames: the marker and its STREAMINFO block (44.1 kHz, mono, 16 bits).
inline std::string minimal_flac() {
    using namespace media_detail;
    std::string s = "fLaC";
    s += '\x80';  // last metadata block, type STREAMINFO
    s += std::string("\x00\x00\x22", 3);
    put16(s, 4096);
    put16(s, 4096);
    s.append(6, '\0');  // frame sizes unknown
    // 20 bits sample rate, 3 bits channels - 1, 5 bits bits per sample - 1, 36 bits samples.
    const uint64_t packed = (uint64_t{44100} << 44) | (uint64_t{0} << 41) | (uint64_t{15} << 36);
    for (int i = 7; i >= 0; --i) s += static_cast<char>(packed >> (8 * i));
    s.append(16, '\0');  // MD5 unknown
    return s;
}

// An Ogg Vorbis stream: identification, comment and setup headers and no audio.
inline std::string minimal_ogg_vorbis() {
    using namespace media_detail;
    std::string id = "\x01vorbis";
    put32le(id, 0);  // version
    id += '\x01';    // channels
    put32le(id, 44100);
    put32le(id, 0);
    put32le(id, 64000);
    put32le(id, 0);
    id += '\xB8';  // block sizes 256 and 2048
    id += '\x01';  // framing
    std::string comment = "\x03vorbis";
    put32le(comment, 7);
    comment += "ravelin";
    put32le(comment, 0);
    comment += '\x01';
    const std::string setup = std::string("\x05vorbis", 7) + std::string(8, '\0');
    return ogg_page(0x02, 0, 0, {id}) + ogg_page(0x00, 1, 0, {comment, setup}) +
           ogg_page(0x04, 2, 0, {});
}

// An MP4 audio file with no samples: the file type and a movie header in moov.
inline std::string minimal_m4a() {
    using namespace media_detail;
    std::string ftyp = "M4A ";
    put32(ftyp, 0);
    ftyp += "M4A mp42isom";
    std::string mvhd(4, '\0');  // version 0, no flags
    put32(mvhd, 0);             // created
    put32(mvhd, 0);             // modified
    put32(mvhd, 1000);          // time scale
    put32(mvhd, 0);             // duration
    put32(mvhd, 0x00010000);    // rate 1.0
    put16(mvhd, 0x0100);        // volume 1.0
    mvhd.append(10, '\0');
    for (const uint32_t m : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
        put32(mvhd, m);
    mvhd.append(24, '\0');
    put32(mvhd, 2);  // next track id
    return mp4_box("ftyp", ftyp) + mp4_box("moov", mp4_box("mvhd", mvhd));
}

}  // namespace ravelin::testing

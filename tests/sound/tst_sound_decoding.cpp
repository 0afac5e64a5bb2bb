/*
 * Unit tests of WaveFile::parse on byte images made by the helpers below. wave wraps chunks in a
 * RIFF header, chunk adds the size field and pad byte, and fmt or extensibleFmt write the format
 * chunk. The data-driven pair checks every decoded sample in each coding, and checks that
 * malformed or unsupported files give nothing. Two further tests cover chunk skipping with
 * truncated data, and channel averaging.
 */
#include <QtTest>

#include <QtEndian>
#include <cmath>

#include "WaveFile.h"

// The wave decoding the sound tests check recordings against: every coding a
// cue file may come in, and what is not a playable wave file.
class TestWaveFile : public QObject {
    Q_OBJECT

private slots:
    void decodesEveryCoding_data();
    void decodesEveryCoding();
    void rejectsWhatItCannotPlay_data();
    void rejectsWhatItCannotPlay();
    void skipsOtherChunksAndKeepsWholeFrames();
    void averagesChannels();
};

namespace {

// Only the low 16 bits are kept, so 0x8000 and 0xC000 are read back by the parser as -32768 and
// -16384.
QByteArray le16(int v) {
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
QByteArray le32(quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
QByteArray chunk(const char* id, const QByteArray& body) {
    // The size field holds the unpadded length, and odd bodies get one zero byte, matching the
    // skip in parse.
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2) c.append('\0');
    return c;
}
QByteArray fmt(int tag, int channels, int rate, int bits) {
    const int align = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * align)) + le16(align) +
                             le16(bits));
}
QByteArray extensibleFmt(int subTag, int channels, int rate, int bits) {
    const int align = channels * bits / 8;
    QByteArray guid = le16(subTag) + QByteArray::fromHex("000000001000800000aa00389b71");
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * align)) +
                             le16(align) + le16(bits) + le16(22) + le16(bits) + le32(3) + guid);
}
QByteArray wave(const QByteArray& chunks) {
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

}  // namespace

void TestWaveFile::decodesEveryCoding_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<float>>("expected");

    // The bytes 00, 80, FF and 40 trace to -128, 0, 127 and -64, each over 128.
    QTest::newRow("8-bit unsigned") << wave(fmt(1, 1, 8000, 8) + chunk("data", QByteArray::fromHex("0080ff40")))
                                    << 1 << QList<float>{-1.0f, 0.0f, 127 / 128.0f, -0.5f};
    QTest::newRow("16-bit") << wave(fmt(1, 1, 44100, 16) + chunk("data", le16(0x8000) + le16(0) + le16(0x4000)))
                            << 1 << QList<float>{-1.0f, 0.0f, 0.5f};
    // Two 3-byte samples: 00 00 40 puts 2^30 in the top bytes, giving 0.5, and 00 00 80 is the
    // most negative value, giving -1.
    QTest::newRow("24-bit") << wave(fmt(1, 1, 48000, 24) + chunk("data", QByteArray::fromHex("000040000080")))
                            << 1 << QList<float>{0.5f, -1.0f};
    QTest::newRow("32-bit") << wave(fmt(1, 1, 48000, 32) + chunk("data", le32(0xC0000000u)))
                            << 1 << QList<float>{-0.5f};
    QTest::newRow("float 32, out of range clipped")
        << wave(fmt(3, 1, 48000, 32) + chunk("data", le32(0x3e800000u) + le32(0x40000000u)))  // 0.25, 2.0
        << 1 << QList<float>{0.25f, 1.0f};
    QByteArray f64(8, 0);
    qToLittleEndian<quint64>(0xbfe0000000000000ull, f64.data());   // -0.5
    QTest::newRow("float 64") << wave(fmt(3, 1, 48000, 64) + chunk("data", f64)) << 1 << QList<float>{-0.5f};
    // After the XOR, D5 and 55 differ only in the sign bit, giving the smallest step, plus and
    // minus 8/32768.
    QTest::newRow("A-law") << wave(fmt(6, 1, 8000, 8) + chunk("data", QByteArray::fromHex("d555")))
                           << 1 << QList<float>{8 / 32768.0f, -8 / 32768.0f};
    // FF and 7F both decode to zero, while 80 gives the largest magnitude, 32124.
    QTest::newRow("mu-law") << wave(fmt(7, 1, 8000, 8) + chunk("data", QByteArray::fromHex("ff807f")))
                            << 1 << QList<float>{0.0f, 32124 / 32768.0f, 0.0f};
    QTest::newRow("extensible 16-bit stereo")
        << wave(extensibleFmt(1, 2, 44100, 16) + chunk("data", le16(0x4000) + le16(0xC000)))
        << 2 << QList<float>{0.5f, -0.5f};
    QTest::newRow("extensible float")
        << wave(extensibleFmt(3, 1, 44100, 32) + chunk("data", le32(0x3f000000u))) << 1 << QList<float>{0.5f};
}

void TestWaveFile::decodesEveryCoding() {
    QFETCH(QByteArray, file);
    QFETCH(int, channels);
    QFETCH(QList<float>, expected);
    const auto decoded = WaveFile::parse(file);
    QVERIFY(decoded);
    QCOMPARE(decoded->channelCount(), channels);
    QCOMPARE(qsizetype(decoded->samples().size()), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(std::abs(decoded->samples()[size_t(i)] - expected[i]) < 1e-6f,
                 qPrintable(QString("sample %1: %2").arg(i).arg(decoded->samples()[size_t(i)])));
}

void TestWaveFile::rejectsWhatItCannotPlay_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray data = chunk("data", le16(1) + le16(2));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not RIFF") << QByteArray(5000, '\x01');
    // The junk chunk's length reads as four 0x5A bytes, far past the end, so the walk jumps out
    // before any format chunk.
    QTest::newRow("no format chunk") << QByteArray("RIFF\x10\0\0\0WAVEjunk", 16) + QByteArray(3000, '\x5a');
    QTest::newRow("data before format") << wave(data + fmt(1, 1, 44100, 16));
    QTest::newRow("no data chunk") << wave(fmt(1, 1, 44100, 16));
    // Tag 2 is not decodable, whatever the bits.
    QTest::newRow("MS ADPCM") << wave(fmt(2, 1, 44100, 4) + data);
    // 12 is not in the PCM size list.
    QTest::newRow("12-bit") << wave(fmt(1, 1, 44100, 12) + data);
    // Zero channels also makes the block align zero, but the channel check returns first.
    QTest::newRow("no channels") << wave(fmt(1, 0, 44100, 16) + data);
    QTest::newRow("rate 0") << wave(fmt(1, 1, 0, 16) + data);
    // A 4-byte format body is under the 16 bytes parse reads.
    QTest::newRow("format chunk cut short") << wave(chunk("fmt ", le16(1) + le16(1)));
}

void TestWaveFile::rejectsWhatItCannotPlay() {
    QFETCH(QByteArray, file);
    QVERIFY(!WaveFile::parse(file));
}

void TestWaveFile::skipsOtherChunksAndKeepsWholeFrames() {
    // An odd-sized chunk is padded to an even size; the data chunk claims
    // more than the file holds and ends inside a frame.
    QByteArray file = wave(fmt(1, 2, 44100, 16) + chunk("LIST", "abc") + QByteArray("data") + le32(1000) +
                           le16(100) + le16(200) + le16(300) + le16(400) + le16(500));
    const auto decoded = WaveFile::parse(file);
    QVERIFY(decoded);
    // Stereo 16-bit frames are 4 bytes, so 10 bytes give 2 frames and the sample 500 is dropped.
    QCOMPARE(decoded->frameCount(), 2);
    // The samples are interleaved, so the second frame is 300, 400 and index 3 holds 400.
    QCOMPARE(decoded->samples()[3], 400 / 32768.0f);
}

void TestWaveFile::averagesChannels() {
    const auto decoded = WaveFile::parse(
        wave(fmt(1, 2, 22050, 16) + chunk("data", le16(0x4000) + le16(0x2000) + le16(0xC000) + le16(0x2000))));
    QVERIFY(decoded);
    QCOMPARE(decoded->sampleRate(), 22050);
    // The frames (0.5, 0.25) and (-0.5, 0.25) average to 0.375 and -0.125.
    QCOMPARE(decoded->mono(), (std::vector<float>{0.375f, -0.125f}));
}

QTEST_GUILESS_MAIN(TestWaveFile)
#include "tst_sound_decoding.moc"

// Draws every picture of the game into the folder given as the only argument:
//   bg.png          632 x 373  battle background, blurred flames on black
//   incorrect.png    25 x 25   red X, transparent background
//   correct.png      25 x 25   blue ring, transparent background
//   title.png       320 x 200  title artwork of the about window
//   icon-N.png       N x N     program icon, N = 32, 48, 64, 128, 256
// and, for big and high-density screens, the same drawings at four times their
// size: bg@4x.png, incorrect@4x.png, correct@4x.png, title@4x.png and
// icon-32@4x.png. A 4x picture is drawn at that size (sampled, stroked and
// blurred at the finer pitch), never enlarged from the small one; the small
// pictures come out exactly as before.
// The output depends only on this source and the installed fonts: the noise is
// a fixed hash, not a random generator, so remaking the pictures changes no
// pixel unless the drawing changes.
// Needs a font "KouzanBrushFont" (Debian package fonts-kouzan-mouhitsu); run with
// QT_QPA_PLATFORM=offscreen on a machine without a screen.

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const char *const BrushFamily = "KouzanBrushFont";

// ---- deterministic noise -------------------------------------------------

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return static_cast<double>(Hash(x, y, seed) & 0xFFFFFFu) / double(0xFFFFFF);
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double ValueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal noise in 0..1.
double Fbm(double x, double y, std::uint32_t seed, int octaves = 5)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(x, y, seed + 101u * static_cast<std::uint32_t>(o));
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// ---- flames --------------------------------------------------------------

struct Rgb { double r, g, b; };

// Fire colours from black through dark red and orange to yellow. The top stops
// short of white so text over the picture stays readable.
Rgb FireColour(double t)
{
    static const std::array<std::pair<double, Rgb>, 7> stops{{
        {0.00, {0, 0, 0}},
        {0.18, {40, 2, 0}},
        {0.36, {130, 18, 0}},
        {0.54, {215, 70, 0}},
        {0.72, {245, 140, 10}},
        {0.88, {255, 200, 40}},
        {1.00, {255, 232, 120}},
    }};
    t = std::clamp(t, 0.0, 1.0);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const auto &[t0, c0] = stops[i - 1];
            const auto &[t1, c1] = stops[i];
            const double k = (t - t0) / (t1 - t0);
            return {c0.r + (c1.r - c0.r) * k, c0.g + (c1.g - c0.g) * k, c0.b + (c1.b - c0.b) * k};
        }
    }
    return stops.back().second;
}

struct FlameStyle {
    std::uint32_t seed;
    double scale;    // noise cells across the picture's height
    double base;     // brightness at the bottom edge
    double falloff;  // loss of brightness per picture height going up
    double gain;     // weight of the noise
};

// Heat 0..1 at a point; v runs from 0 at the top to 1 at the bottom, u is
// measured in picture heights from the left edge.
double FlameHeat(double u, double v, const FlameStyle &s)
{
    const double h = 1.0 - v;
    // The noise is stretched upwards and its domain drifts sideways with a
    // slower noise, which turns blobs into licking tongues.
    const double warp = Fbm(u * s.scale * 0.5, h * s.scale * 0.35 + 7.0, s.seed + 11u, 3) - 0.5;
    const double tongues = Fbm(u * s.scale * 1.4 + warp * 2.2, h * s.scale * 0.55, s.seed, 5);
    const double detail = Fbm(u * s.scale * 3.0 + warp, h * s.scale * 1.6 - 3.0, s.seed + 29u, 3);
    double heat = s.base - h * s.falloff + (tongues - 0.5) * s.gain + (detail - 0.5) * 0.25 * s.gain;
    return std::clamp(heat, 0.0, 1.0);
}

// Separable Gaussian blur of a float RGB buffer.
void BlurRgb(std::vector<Rgb> &px, int w, int h, double sigma)
{
    const int radius = static_cast<int>(std::ceil(sigma * 3));
    std::vector<double> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double &k : kernel)
        k /= sum;
    std::vector<Rgb> tmp(px.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb acc{0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                const Rgb &p = px[y * w + std::clamp(x + i, 0, w - 1)];
                acc.r += p.r * kernel[i + radius];
                acc.g += p.g * kernel[i + radius];
                acc.b += p.b * kernel[i + radius];
            }
            tmp[y * w + x] = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb acc{0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                const Rgb &p = tmp[std::clamp(y + i, 0, h - 1) * w + x];
                acc.r += p.r * kernel[i + radius];
                acc.g += p.g * kernel[i + radius];
                acc.b += p.b * kernel[i + radius];
            }
            px[y * w + x] = acc;
        }
}

// A picture of w x h units drawn at `density` pixels per unit. The small
// picture samples the heat at each pixel's corner; a denser one samples at its
// pixels' centres shifted by the same half unit, so both show the same flames.
QImage Flames(int w, int h, const FlameStyle &style, double blurSigma, int density = 1)
{
    const int pw = w * density, ph = h * density;
    std::vector<Rgb> px(static_cast<std::size_t>(pw) * ph);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const double ux = (x + 0.5) / density - 0.5, uy = (y + 0.5) / density - 0.5;
            px[y * pw + x] = FireColour(FlameHeat(ux / h, uy / h, style));
        }
    BlurRgb(px, pw, ph, blurSigma * density);
    QImage img(pw, ph, QImage::Format_RGB32);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const Rgb &p = px[y * pw + x];
            img.setPixel(x, y, qRgb(qBound(0, int(std::lround(p.r)), 255), qBound(0, int(std::lround(p.g)), 255),
                                    qBound(0, int(std::lround(p.b)), 255)));
        }
    img.setDevicePixelRatio(density);
    return img;
}

// Box blur (three passes approximate a Gaussian) of a premultiplied ARGB image;
// used for glows and soft shadows.
QImage Blurred(const QImage &src, int radius)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    std::vector<std::array<int, 4>> line(std::max(w, h));
    auto channels = [](QRgb c) { return std::array<int, 4>{qAlpha(c), qRed(c), qGreen(c), qBlue(c)}; };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = channels(row[x]);
            for (int x = 0; x < w; ++x) {
                std::array<int, 4> acc{0, 0, 0, 0};
                for (int i = -radius; i <= radius; ++i) {
                    const auto &c = line[std::clamp(x + i, 0, w - 1)];
                    for (int k = 0; k < 4; ++k)
                        acc[k] += c[k];
                }
                const int n = 2 * radius + 1;
                row[x] = qRgba(acc[1] / n, acc[2] / n, acc[3] / n, acc[0] / n);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = channels(reinterpret_cast<const QRgb *>(img.constScanLine(y))[x]);
            for (int y = 0; y < h; ++y) {
                std::array<int, 4> acc{0, 0, 0, 0};
                for (int i = -radius; i <= radius; ++i) {
                    const auto &c = line[std::clamp(y + i, 0, h - 1)];
                    for (int k = 0; k < 4; ++k)
                        acc[k] += c[k];
                }
                const int n = 2 * radius + 1;
                reinterpret_cast<QRgb *>(img.scanLine(y))[x] = qRgba(acc[1] / n, acc[2] / n, acc[3] / n, acc[0] / n);
            }
        }
    }
    return img;
}

// Draws a path's soft glow or shadow: the path filled in a colour, blurred,
// then laid over the painter's device. Size and radius are in units; the layer
// has the device's pixels per unit.
void PaintGlow(QPainter &p, const QSize &size, const QPainterPath &path, const QColor &colour, int radius,
               QPointF offset = {}, qreal strokeWidth = 0)
{
    const int density = int(p.device()->devicePixelRatio());
    QImage layer(size * density, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(density);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.translate(offset);
        if (strokeWidth > 0)
            lp.strokePath(path, QPen(colour, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        lp.fillPath(path, colour);
    }
    QImage glow = Blurred(layer, radius * density);
    glow.setDevicePixelRatio(density);
    p.drawImage(0, 0, glow);
}

// ---- answer marks --------------------------------------------------------

QImage Mark(bool correct, int density = 1)
{
    QImage img(25 * density, 25 * density, QImage::Format_ARGB32);
    img.setDevicePixelRatio(density);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (correct) {
        p.setPen(QPen(QColor(0, 70, 255), 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12.5, 12.5), 9.6, 9.6);
    } else {
        p.setPen(QPen(QColor(235, 0, 0), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(20.5, 20.5));
        p.drawLine(QPointF(20.5, 4.5), QPointF(4.5, 20.5));
    }
    return img;
}

// ---- title artwork -------------------------------------------------------

// One straight sword lying along the x axis, point at +x, pommel at 0.
void PaintSword(QPainter &p, qreal length)
{
    const qreal grip = length * 0.22, guardW = length * 0.035, bladeW = length * 0.045;
    const qreal bladeStart = grip + guardW;

    // Blade: a flat diamond section suggested by two halves of different shade.
    QPainterPath upper, lower;
    upper.moveTo(bladeStart, 0);
    upper.lineTo(bladeStart, -bladeW / 2);
    upper.lineTo(length - bladeW * 1.6, -bladeW / 2);
    upper.lineTo(length, 0);
    upper.closeSubpath();
    lower.moveTo(bladeStart, 0);
    lower.lineTo(bladeStart, bladeW / 2);
    lower.lineTo(length - bladeW * 1.6, bladeW / 2);
    lower.lineTo(length, 0);
    lower.closeSubpath();
    QLinearGradient shine(bladeStart, 0, length, 0);
    shine.setColorAt(0, QColor(190, 195, 205));
    shine.setColorAt(0.5, QColor(245, 245, 250));
    shine.setColorAt(1, QColor(200, 205, 215));
    p.setPen(Qt::NoPen);
    p.fillPath(upper, shine);
    p.fillPath(lower, QColor(120, 125, 140));
    p.setPen(QPen(QColor(30, 20, 20), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(upper.united(lower));

    // Grip with a cross-wrapped look, guard and pommel in dark gold.
    p.setPen(QPen(QColor(20, 10, 5), 1.0));
    p.setBrush(QColor(70, 25, 15));
    p.drawRoundedRect(QRectF(length * 0.03, -bladeW * 0.42, grip - length * 0.03, bladeW * 0.84), 2, 2);
    p.setPen(QPen(QColor(150, 90, 40), 1.0));
    for (qreal x = length * 0.05; x < grip - 2; x += bladeW * 0.7)
        p.drawLine(QPointF(x, -bladeW * 0.4), QPointF(x + bladeW * 0.35, bladeW * 0.4));
    QLinearGradient gold(0, -bladeW * 2, 0, bladeW * 2);
    gold.setColorAt(0, QColor(255, 220, 120));
    gold.setColorAt(1, QColor(150, 90, 10));
    p.setPen(QPen(QColor(40, 20, 0), 1.0));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(grip, -bladeW * 1.7, guardW, bladeW * 3.4), 2, 2);
    p.drawEllipse(QPointF(length * 0.03, 0), bladeW * 0.7, bladeW * 0.7);
}

QPainterPath LightningPath(const std::vector<QPointF> &points)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

QPainterPath TextPath(const QString &text, const QFont &font, QPointF baseline)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    return path;
}

// Brush lettering: the glyph outlines thickened by `bold` (the face's Latin
// letters are thin), a dark rim, a light-to-fire fill, over a soft shadow.
void PaintLettering(QPainter &p, const QSize &size, const QPainterPath &path, qreal bold, qreal rim,
                    const QColor &top, const QColor &bottom)
{
    PaintGlow(p, size, path, QColor(0, 0, 0, 230), std::max(2, int(rim)), QPointF(rim * 0.6, rim * 0.8),
              bold + rim * 2);
    p.strokePath(path, QPen(QColor(25, 5, 0), bold + rim * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF box = path.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    if (bold > 0)
        p.strokePath(path, QPen(QBrush(fill), bold, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, fill);
}

QImage Title(int density = 1)
{
    const QSize size(320, 200);
    QImage img = Flames(size.width(), size.height(), {20240915u, 3.2, 0.88, 1.05, 1.25}, 1.6, density)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(density);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Darken the upper part so the name stands out against the fire.
    QLinearGradient veil(0, 0, 0, size.height());
    veil.setColorAt(0, QColor(0, 0, 0, 150));
    veil.setColorAt(0.55, QColor(0, 0, 0, 60));
    veil.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(img.rect(), veil);

    // Two swords crossed behind the name, and a bolt where they meet.
    const QPointF cross(160, 88);
    for (int side : {-1, 1}) {
        p.save();
        p.translate(cross);
        p.rotate(side < 0 ? -35 : 215);
        p.translate(-108, 0);
        p.scale(1, side < 0 ? 1 : -1);
        PaintSword(p, 215);
        p.restore();
    }
    const QPainterPath bolt = LightningPath({{178, 6}, {148, 70}, {165, 72}, {138, 140}, {192, 58}, {173, 56}, {198, 6}});
    PaintGlow(p, size, bolt, QColor(255, 230, 120, 255), 6, {}, 6);
    p.setPen(QPen(QColor(120, 60, 0), 1.2));
    QLinearGradient boltFill(0, 6, 0, 140);
    boltFill.setColorAt(0, QColor(255, 255, 235));
    boltFill.setColorAt(1, QColor(255, 215, 60));
    p.setBrush(boltFill);
    p.drawPath(bolt);

    QFont name(BrushFamily);
    name.setPixelSize(88);
    name.setLetterSpacing(QFont::PercentageSpacing, 82);
    const QPainterPath drubo = TextPath(QStringLiteral("Drubo"), name, {0, 0});
    const QRectF nameBox = drubo.boundingRect();
    const QPointF nameAt(156 - nameBox.center().x(), 108 - nameBox.bottom());
    PaintLettering(p, size, drubo.translated(nameAt), 4, 3.5, QColor(255, 255, 240), QColor(255, 165, 20));

    QFont small(BrushFamily);
    small.setPixelSize(24);
    small.setLetterSpacing(QFont::PercentageSpacing, 85);
    const QPainterPath forWin = TextPath(QStringLiteral("for Win"), small, {0, 0});
    const QRectF winBox = forWin.boundingRect();
    PaintLettering(p, size,
                   forWin.translated(nameAt.x() + nameBox.right() - winBox.right() + 6, 136 - winBox.bottom()), 1.6,
                   2.5, QColor(255, 250, 220), QColor(255, 190, 40));

    QFont sub(BrushFamily);
    sub.setPixelSize(25);
    const QPainterPath subtitle = TextPath(QStringLiteral("早押しクイズバトル"), sub, {0, 0});
    const QRectF subBox = subtitle.boundingRect();
    PaintLettering(p, size, subtitle.translated(160 - subBox.center().x(), 189 - subBox.bottom()), 0.8, 3,
                   QColor(255, 255, 255), QColor(255, 225, 150));
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---- program icon --------------------------------------------------------

// Drawn on a 256-unit square and scaled; outlines stay at least about one
// device pixel wide so the mark still reads at 32 pixels. `density` device
// pixels make one of the icon's px pixels.
QImage Icon(int px, int density = 1)
{
    QImage img(px * density, px * density, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(density);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal k = px / 256.0;
    p.scale(k, k);

    // The rim's outer edge lies on the picture's edge, so small sizes get a
    // crisp one-pixel frame instead of a blurred half-covered one.
    const qreal rim = 10;
    const QRectF tile(0, 0, 256, 256);
    QRadialGradient ground(QPointF(128, 250), 260);
    ground.setColorAt(0, QColor(200, 60, 0));
    ground.setColorAt(0.45, QColor(90, 12, 0));
    ground.setColorAt(1, QColor(12, 0, 0));
    p.setPen(QPen(QColor(255, 150, 20), rim));
    p.setBrush(ground);
    p.drawRoundedRect(tile.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2), 44, 44);

    // The letter D: a thick stem and bowl with a counter cut out.
    QPainterPath outer, counter;
    outer.moveTo(44, 36);
    outer.lineTo(118, 36);
    outer.cubicTo(196, 36, 222, 88, 222, 128);
    outer.cubicTo(222, 168, 196, 220, 118, 220);
    outer.lineTo(44, 220);
    outer.closeSubpath();
    counter.moveTo(94, 82);
    counter.lineTo(116, 82);
    counter.cubicTo(156, 82, 172, 106, 172, 128);
    counter.cubicTo(172, 150, 156, 174, 116, 174);
    counter.lineTo(94, 174);
    counter.closeSubpath();
    const QPainterPath letter = outer.subtracted(counter);
    QLinearGradient gold(0, 36, 0, 220);
    gold.setColorAt(0, QColor(255, 240, 140));
    gold.setColorAt(0.5, QColor(255, 190, 30));
    gold.setColorAt(1, QColor(240, 100, 0));
    p.setPen(QPen(QColor(40, 8, 0), std::max(6.0, 1.2 / (k * density)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(gold);
    p.drawPath(letter);

    // A bolt striking through the counter.
    const QPainterPath bolt =
        LightningPath({{174, 10}, {112, 134}, {142, 134}, {96, 246}, {190, 106}, {158, 106}, {206, 10}});
    p.setPen(QPen(QColor(40, 8, 0), std::max(6.0, 1.2 / (k * density)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QLinearGradient white(0, 8, 0, 248);
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(255, 240, 160));
    p.setBrush(white);
    QPainterPath inside;
    inside.addRoundedRect(tile.adjusted(rim, rim, -rim, -rim), 40, 40);
    p.setClipPath(inside);
    p.drawPath(bolt);
    p.end();
    return img;
}

bool Save(const QImage &img, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), img.width(), img.height());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "make_pictures: no folder %s\n", argv[1]);
        return 2;
    }
    // Without the brush face Qt would silently letter the title in another
    // font; refuse instead so a wrong picture is never committed.
    if (QFontInfo(QFont(BrushFamily)).family() != QLatin1String(BrushFamily)) {
        std::fprintf(stderr, "make_pictures: font %s is not installed (fonts-kouzan-mouhitsu)\n", BrushFamily);
        return 1;
    }

    bool ok = true;
    ok &= Save(Flames(632, 373, {19990401u, 4.0, 0.84, 1.15, 1.2}, 2.6), dir, "bg.png");
    ok &= Save(Mark(false), dir, "incorrect.png");
    ok &= Save(Mark(true), dir, "correct.png");
    ok &= Save(Title(), dir, "title.png");
    for (int px : {32, 48, 64, 128, 256})
        ok &= Save(Icon(px), dir, QStringLiteral("icon-%1.png").arg(px));

    const int dense = 4;
    ok &= Save(Flames(632, 373, {19990401u, 4.0, 0.84, 1.15, 1.2}, 2.6, dense), dir, "bg@4x.png");
    ok &= Save(Mark(false, dense), dir, "incorrect@4x.png");
    ok &= Save(Mark(true, dense), dir, "correct@4x.png");
    ok &= Save(Title(dense), dir, "title@4x.png");
    ok &= Save(Icon(32, dense), dir, "icon-32@4x.png");
    return ok ? 0 : 1;
}

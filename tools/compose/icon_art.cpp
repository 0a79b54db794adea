/*
 * Draws the icon from geometric shapes at eight times the wanted size per axis and averages it
 * down to pixels. A Shape tells how far a point lies outside it and a Paint gives the colour
 * there; Canvas::Fill joins the two, laying colour over what earlier calls left. DrawIcon fills
 * the tile, the page and the notes in that order, since later fills cover earlier ones, and
 * Canvas::Resolve then turns the samples into straight-alpha pixels. Positions are in a grid of 64
 * units whatever the size, so one layout serves them all.
 */
#include "tools/compose/icon_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace qor {

namespace {

constexpr int Oversampling = 8;  // sub-pixels per pixel and axis
constexpr float Grid = 64.0f;    // the layout's units across the icon

struct Colour {
    float red, green, blue, alpha;
};

// Signed distance in grid units: negative inside the shape.
using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

Colour Rgb(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

Paint Solid(Colour colour) {
    return [colour](float, float) { return colour; };
}

Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1) {
    return [=](float, float y) {
        float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
        return Colour{top.red + (bottom.red - top.red) * t,
                      top.green + (bottom.green - top.green) * t,
                      top.blue + (bottom.blue - top.blue) * t, top.alpha};
    };
}

Shape RoundedBox(float left, float top, float right, float bottom, float radius) {
    float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The box is shrunk by the radius to a core, and the distance to that core less the radius
    // rounds the corners. For the tile, 2 to 62 with radius 11, the half width is 19; at (62, 32)
    // dx is 11, and 11 - 11 = 0 puts the point on the edge.
    float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    return [=](float x, float y) {
        float dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
        float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
    };
}

Shape Box(float left, float top, float right, float bottom) {
    return RoundedBox(left, top, right, bottom, 0.0f);
}

// An ellipse turned by angle (radians); the distance is scaled from the unit circle, close
// enough for filling and outlining.
Shape Ellipse(float cx, float cy, float rx, float ry, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return [=](float x, float y) {
        float u = ((x - cx) * c + (y - cy) * s) / rx;
        float v = (-(x - cx) * s + (y - cy) * c) / ry;
        // Scaling by the shorter radius understates distances along the longer one: with radii 5
        // and 3.6, growing by 1.6 adds about 2.2 at the long ends.
        return (std::hypot(u, v) - 1.0f) * std::min(rx, ry);
    };
}

// A quadrilateral with corners in clockwise order (on screen, y pointing down).
Shape Quad(std::array<float, 8> corners) {
    return [=](float x, float y) {
        float distance = -1e9f;
        for (int i = 0; i < 4; ++i) {
            float ax = corners[2 * i], ay = corners[2 * i + 1];
            float bx = corners[(2 * i + 2) % 8], by = corners[(2 * i + 3) % 8];
            float ex = bx - ax, ey = by - ay, length = std::hypot(ex, ey);
            // Positive on the outer side of the edge, so the largest of the four is negative only
            // inside all of them. Corners in the other order would swap the signs.
            distance = std::max(distance, ((x - ax) * ey - (y - ay) * ex) / length);
        }
        return distance;
    };
}

Shape Union(std::vector<Shape> parts) {
    return [parts](float x, float y) {
        float distance = 1e9f;
        for (const Shape& part : parts) distance = std::min(distance, part(x, y));
        return distance;
    };
}

Shape Grown(Shape shape, float amount) {
    return [shape, amount](float x, float y) { return shape(x, y) - amount; };
}

// Premultiplied colour samples at the oversampled resolution.
struct Canvas {
    int side = 0;
    std::vector<Colour> samples;

    explicit Canvas(int pixels)
        : side(pixels * Oversampling), samples(static_cast<size_t>(side * side), {0, 0, 0, 0}) {}

    void Fill(const Shape& shape, const Paint& paint) {
        float scale = Grid / static_cast<float>(side);
        for (int j = 0; j < side; ++j) {
            for (int i = 0; i < side; ++i) {
                // Samples are taken at their centres: a 64-pixel icon has 512 per axis, 0.125
                // units apart, the first at 0.0625.
                float x = (static_cast<float>(i) + 0.5f) * scale;
                float y = (static_cast<float>(j) + 0.5f) * scale;
                if (shape(x, y) >= 0) continue;
                Colour c = paint(x, y);
                Colour& d = samples[static_cast<size_t>(j * side + i)];
                float keep = 1.0f - c.alpha;
                // Source over destination with premultiplied colour: the page's shadow, black at
                // alpha 0.4, leaves 0.6 of the tile's colour and an opaque result.
                d = {c.red * c.alpha + d.red * keep, c.green * c.alpha + d.green * keep,
                     c.blue * c.alpha + d.blue * keep, c.alpha + d.alpha * keep};
            }
        }
    }

    RgbaImage Resolve(int pixels) const {
        RgbaImage image{pixels, pixels,
                        std::vector<RgbaPixel>(static_cast<size_t>(pixels * pixels))};
        float count = Oversampling * Oversampling;
        for (int y = 0; y < pixels; ++y) {
            for (int x = 0; x < pixels; ++x) {
                Colour sum{0, 0, 0, 0};
                for (int j = 0; j < Oversampling; ++j) {
                    for (int i = 0; i < Oversampling; ++i) {
                        const Colour& s = samples[static_cast<size_t>(
                            (y * Oversampling + j) * side + x * Oversampling + i)];
                        sum = {sum.red + s.red, sum.green + s.green, sum.blue + s.blue,
                               sum.alpha + s.alpha};
                    }
                }
                RgbaPixel& p = image.pixels[static_cast<size_t>(y * pixels + x)];
                float alpha = sum.alpha / count;
                auto channel = [&](float premultiplied) {
                    // Dividing by alpha undoes the premultiplication, so edge pixels keep their
                    // colour: 32 of 64 samples in opaque red give 32 / 64 / 0.5 = 1, with alpha
                    // 128. Clear pixels have no colour to recover and become 0.
                    float straight = alpha > 0 ? premultiplied / count / alpha : 0.0f;
                    return static_cast<uint8_t>(
                        std::nearbyint(std::clamp(straight, 0.0f, 1.0f) * 255));
                };
                p = {channel(sum.red), channel(sum.green), channel(sum.blue),
                     static_cast<uint8_t>(std::nearbyint(std::clamp(alpha, 0.0f, 1.0f) * 255))};
            }
        }
        return image;
    }
};

void DrawTile(Canvas& canvas) {
    canvas.Fill(RoundedBox(2, 2, 62, 62, 11),
                VerticalGradient(Rgb(0x2F4778), Rgb(0x0E1630), 2, 62));
    // Below y 12 the white has alpha 0 and changes nothing, so only the top strip is lightened.
    canvas.Fill(RoundedBox(2, 2, 62, 62, 11),
                [](float, float y) { return Rgb(0xFFFFFF, y < 12 ? 0.08f : 0.0f); });
}

// The page looks like the viewer: light grey, red header and rule, blue text.
void DrawPage(Canvas& canvas) {
    canvas.Fill(RoundedBox(15, 11.5f, 49, 55.5f, 2.5f), Solid(Rgb(0x000000, 0.4f)));
    canvas.Fill(RoundedBox(13.5f, 10, 47.5f, 54, 2.5f),
                VerticalGradient(Rgb(0xE4E4E4), Rgb(0xC6C6C6), 10, 54));
    canvas.Fill(Box(16, 13, 45, 15), Solid(Rgb(0xE01818)));
    canvas.Fill(Box(14, 17, 47, 18), Solid(Rgb(0xE01818)));
    const float lengths[] = {26, 21, 24, 13, 25, 18, 23, 9};
    // The eight lines start 4 units apart, from 21 to 49, so the last ends at 51, above the page's
    // lower edge at 54.
    float y = 21;
    for (float length : lengths) {
        canvas.Fill(Box(16, y, 16 + length, y + 2), Solid(Rgb(0x1434D8)));
        y += 4;
    }
}

void DrawNotes(Canvas& canvas) {
    // y points down, so the negative angle lifts the right end of each head.
    const float angle = -0.42f;
    Shape heads =
        Union({Ellipse(37.5f, 52, 5.0f, 3.6f, angle), Ellipse(53, 47.5f, 5.0f, 3.6f, angle)});
    Shape stems = Union({Box(40.6f, 29, 42.8f, 51), Box(56.1f, 24, 58.3f, 46.5f)});
    Shape beam = Quad({40.6f, 28, 58.3f, 23, 58.3f, 28, 40.6f, 33});
    Shape notes = Union({heads, stems, beam});
    // The grown copy goes first and shows only as a dark rim once the notes cover its middle.
    canvas.Fill(Grown(notes, 1.6f), Solid(Rgb(0x0E1630)));
    canvas.Fill(notes, VerticalGradient(Rgb(0xFFE07A), Rgb(0xF0A020), 23, 56));
}

}  // namespace

RgbaImage DrawIcon(int size) {
    Canvas canvas(size);
    DrawTile(canvas);
    DrawPage(canvas);
    DrawNotes(canvas);
    return canvas.Resolve(size);
}

}  // namespace qor

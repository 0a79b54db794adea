// viewer_screen_probe: answers questions about screenshots (binary PPM files) for the
// end-to-end test of the viewer. Rectangles are X0 Y0 X1 Y1, X1 and Y1 outside; colours are
// RRGGBB in hex.
//
//   pixel FILE X Y                        colour of one pixel
//   count FILE X0 Y0 X1 Y1 RRGGBB         pixels of that colour
//   others FILE X0 Y0 X1 Y1 RRGGBB...     pixels of none of the colours
//   blends FILE X0 Y0 X1 Y1               pixels neither grey D1D1D1 nor a mix of red and it
//   run FILE X0 Y0 X1 Y1 RRGGBB           longest unbroken horizontal run of that colour
//   differ FILE FILE X0 Y0 X1 Y1          pixels that differ
//   shift FILE FILE X0 Y0 X1 Y1 RRGGBB    rows the picture in the rectangle moved up from the
//                                         first file to the second (the smallest shift at
//                                         which the colour's pixels match exactly), or "none"
//   bounds FILE X0 Y0 X1 Y1 RRGGBB        the smallest rectangle holding the colour's pixels
//                                         there, as "X0 Y0 X1 Y1", or "none"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Box {
    int x0, y0, x1, y1;
};

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "viewer_screen_probe: " << message << "\n";
    std::exit(2);
}

int ReadNumber(std::istream& in) {
    in >> std::ws;
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    int value = 0;
    if (!(in >> value)) Fail("malformed picture header");
    return value;
}

Image Load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!(in >> magic) || magic != "P6") Fail(std::string(path) + ": not a binary PPM");
    Image image;
    image.width = ReadNumber(in);
    image.height = ReadNumber(in);
    if (ReadNumber(in) != 255 || image.width <= 0 || image.height <= 0) Fail("unsupported PPM");
    in.get();
    std::vector<unsigned char> bytes(static_cast<size_t>(image.width) * image.height * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
        Fail(std::string(path) + ": cut short");
    }
    image.pixels.resize(bytes.size() / 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] =
            uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
    }
    return image;
}

Box ReadBox(char** argv, const Image& image) {
    Box box{std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
    if (box.x0 < 0 || box.y0 < 0 || box.x1 > image.width || box.y1 > image.height ||
        box.x0 > box.x1 || box.y0 > box.y1) {
        Fail("rectangle outside the picture");
    }
    return box;
}

uint32_t Colour(const char* text) {
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
}

bool RedOverGrey(uint32_t pixel) {
    const uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return g == b && r >= 0xD1 && g <= 0xD1;
}

long Shift(const Image& a, const Image& b, const Box& box, uint32_t colour) {
    for (int shift = 0; shift < box.y1 - box.y0; ++shift) {
        bool same = true;
        long marked = 0;
        for (int y = box.y0 + shift; y < box.y1 && same; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const bool inA = a.at(x, y) == colour;
                if (inA != (b.at(x, y - shift) == colour)) {
                    same = false;
                    break;
                }
                marked += inA;
            }
        }
        if (same && marked > 0) return shift;
    }
    return -1;
}

void PrintBounds(const Image& image, const Box& box, uint32_t colour) {
    Box found{box.x1, box.y1, box.x0, box.y0};
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (image.at(x, y) != colour) continue;
            found = {std::min(found.x0, x), std::min(found.y0, y), std::max(found.x1, x + 1),
                     std::max(found.y1, y + 1)};
        }
    }
    if (found.x0 >= found.x1) {
        std::printf("none\n");
    } else {
        std::printf("%d %d %d %d\n", found.x0, found.y0, found.x1, found.y1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) Fail("usage: see the source");
    const std::string command = argv[1];
    const Image image = Load(argv[2]);
    if (command == "pixel" && argc == 5) {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) Fail("pixel outside");
        std::printf("%06X\n", image.at(x, y));
        return 0;
    }
    if ((command == "differ" || command == "shift") && argc >= 8) {
        const Image second = Load(argv[3]);
        if (second.width != image.width || second.height != image.height) Fail("sizes differ");
        const Box box = ReadBox(argv + 4, image);
        if (command == "shift") {
            if (argc != 9) Fail("shift needs a colour");
            const long shift = Shift(image, second, box, Colour(argv[8]));
            if (shift < 0) {
                std::printf("none\n");
            } else {
                std::printf("%ld\n", shift);
            }
            return 0;
        }
        long count = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) count += image.at(x, y) != second.at(x, y);
        }
        std::printf("%ld\n", count);
        return 0;
    }
    if (argc < 7) Fail("missing rectangle");
    const Box box = ReadBox(argv + 3, image);
    if (command == "bounds" && argc == 8) {
        PrintBounds(image, box, Colour(argv[7]));
        return 0;
    }
    long count = 0, run = 0, longest = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        run = 0;
        for (int x = box.x0; x < box.x1; ++x) {
            const uint32_t pixel = image.at(x, y);
            if (command == "count" && argc == 8) {
                count += pixel == Colour(argv[7]);
            } else if (command == "others") {
                bool listed = false;
                for (int i = 7; i < argc; ++i) listed |= pixel == Colour(argv[i]);
                count += !listed;
            } else if (command == "blends") {
                count += pixel != 0xD1D1D1 && !RedOverGrey(pixel);
            } else if (command == "run" && argc == 8) {
                run = pixel == Colour(argv[7]) ? run + 1 : 0;
                if (run > longest) longest = run;
            } else {
                Fail("unknown command " + command);
            }
        }
    }
    std::printf("%ld\n", command == "run" ? longest : count);
    return 0;
}

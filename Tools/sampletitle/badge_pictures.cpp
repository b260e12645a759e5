#include "badge_pictures.h"

#include <cmath>
#include <utility>
#include <vector>

namespace badge_pictures {

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;

const Rgba SKY{210, 230, 250, 255};
const Rgba GOLD_RIM{215, 160, 30, 255};
const Rgba INK{40, 35, 50, 255};
const Rgba CREAM{250, 245, 225, 255};
const Rgba BROWN{150, 95, 45, 255};
const Rgba BLUE{60, 130, 230, 255};
const Rgba WATER{90, 170, 245, 255};
const Rgba RED{225, 50, 60, 255};
const Rgba PINK{245, 130, 170, 255};
const Rgba GOLD{250, 200, 40, 255};
const Rgba GREEN{60, 170, 80, 255};
const Rgba PURPLE{150, 80, 200, 255};
const Rgba WHITE{255, 255, 255, 255};
const Rgba GREY{150, 150, 160, 255};

// Drawing in the tile's own pixels, from its top-left corner.
struct Pen {
    PlaceholderImage& sheet;
    int left, top;

    void dot(int x, int y, Rgba c) const
    {
        if (x >= 0 && y >= 0 && x < 52 && y < 52) {
            sheet.set(left + x, top + y, c);
        }
    }
    void rect(int x, int y, int w, int h, Rgba c) const
    {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                dot(i, j, c);
            }
        }
    }
    void disc(double cx, double cy, double r, Rgba c) const
    {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= r * r) {
                    dot(x, y, c);
                }
            }
        }
    }
    void ring(double cx, double cy, double r, double width, Rgba c) const
    {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
                if (d <= r && d > r - width) {
                    dot(x, y, c);
                }
            }
        }
    }
    // A stroke `width` wide from (x0, y0) to (x1, y1).
    void line(double x0, double y0, double x1, double y1, double width, Rgba c) const
    {
        const double lx = x1 - x0, ly = y1 - y0, length2 = lx * lx + ly * ly;
        for (int y = 0; y < 52; ++y) {
            for (int x = 0; x < 52; ++x) {
                const double px = x + 0.5 - x0, py = y + 0.5 - y0;
                double t = length2 > 0 ? (px * lx + py * ly) / length2 : 0;
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                const double dx = px - t * lx, dy = py - t * ly;
                if (dx * dx + dy * dy <= width * width / 4) {
                    dot(x, y, c);
                }
            }
        }
    }
    void polygon(const std::vector<std::pair<double, double>>& points, Rgba c) const
    {
        for (int y = 0; y < 52; ++y) {
            for (int x = 0; x < 52; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                bool inside = false;
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const double xi = points[i].first, yi = points[i].second;
                    const double xj = points[j].first, yj = points[j].second;
                    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
                        inside = !inside;
                    }
                }
                if (inside) {
                    dot(x, y, c);
                }
            }
        }
    }
    void heart(double cx, double cy, double size, Rgba c) const
    {
        disc(cx - size / 2, cy - size / 4, size / 2 + 0.5, c);
        disc(cx + size / 2, cy - size / 4, size / 2 + 0.5, c);
        polygon({{cx - size - 0.3, cy - size / 6}, {cx + size + 0.3, cy - size / 6}, {cx, cy + size}}, c);
    }
    void star(double cx, double cy, double r, Rgba c) const
    {
        const double pi = 3.14159265358979;
        std::vector<std::pair<double, double>> points;
        for (int k = 0; k < 10; ++k) {
            const double a = -pi / 2 + k * pi / 5, reach = k % 2 == 0 ? r : r * 0.45;
            points.push_back({cx + reach * std::cos(a), cy + reach * std::sin(a)});
        }
        polygon(points, c);
    }
    void drop(double cx, double cy, double r, Rgba c) const
    {
        disc(cx, cy, r, c);
        polygon({{cx - r * 0.9, cy - r * 0.4}, {cx + r * 0.9, cy - r * 0.4}, {cx, cy - r * 2.2}}, c);
    }
    void paw(double cx, double cy, Rgba c) const
    {
        disc(cx, cy + 3, 6, c);
        disc(cx - 7, cy - 3, 2.8, c);
        disc(cx - 2.5, cy - 7, 2.8, c);
        disc(cx + 2.5, cy - 7, 2.8, c);
        disc(cx + 7, cy - 3, 2.8, c);
    }
    void coin(double cx, double cy, double r) const
    {
        disc(cx, cy, r, Rgba{180, 130, 20, 255});
        disc(cx, cy, r - 2, GOLD);
    }
    // Letters drawn as a picture (the sum on the maths badges, the paws' counts).
    void text(int x, int y, int w, int h, const std::string& words, int scale, Rgba c) const
    {
        sheet.drawLabel(words, left + x, top + y, w, h, scale, c);
    }
};

// The picture of each badge, in the tile's upper part (rows 3-38).
void drawPicture(const Pen& p, int id)
{
    switch (id) {
    case 0: // all the bones found: a bone
        p.line(13, 21, 39, 21, 6, CREAM);
        for (double x : {11.0, 41.0}) {
            p.disc(x, 17, 4.5, CREAM);
            p.disc(x, 25, 4.5, CREAM);
        }
        break;
    case 1: // all the stuffed animals: a teddy's head
        p.disc(15, 11, 5, BROWN);
        p.disc(37, 11, 5, BROWN);
        p.disc(26, 22, 13, BROWN);
        p.disc(26, 27, 5, CREAM);
        p.rect(20, 17, 3, 3, INK);
        p.rect(30, 17, 3, 3, INK);
        p.rect(25, 25, 3, 2, INK);
        break;
    case 2: // all the gems: a cut gem
        p.polygon({{16, 12}, {36, 12}, {44, 20}, {26, 37}, {8, 20}}, BLUE);
        p.polygon({{20, 12}, {32, 12}, {34, 20}, {18, 20}}, Rgba{150, 200, 250, 255});
        break;
    case 3: // meals served: a full bowl
        p.disc(26, 19, 12, BROWN);
        p.rect(10, 5, 33, 15, SKY);
        p.rect(12, 19, 28, 3, RED);
        p.polygon({{9, 22}, {43, 22}, {37, 34}, {15, 34}}, RED);
        break;
    case 4: // the master chef: a chef's hat
        p.disc(18, 15, 7, WHITE);
        p.disc(26, 12, 8, WHITE);
        p.disc(34, 15, 7, WHITE);
        p.rect(16, 18, 20, 14, WHITE);
        p.rect(16, 30, 20, 5, GREY);
        break;
    case 5: // water carried: a drop
        p.drop(26, 26, 9, WATER);
        break;
    case 6: // thirst quenched: three drops
        p.drop(15, 28, 6, WATER);
        p.drop(26, 22, 6, WATER);
        p.drop(37, 28, 6, WATER);
        break;
    case 7: // scrubbing: soap bubbles
        p.ring(18, 24, 9, 2, BLUE);
        p.ring(33, 16, 7, 2, BLUE);
        p.ring(36, 31, 5, 2, BLUE);
        break;
    case 8: // the bath master: a tub
        p.rect(8, 18, 36, 3, WHITE);
        p.polygon({{9, 21}, {43, 21}, {39, 33}, {13, 33}}, WHITE);
        p.rect(12, 10, 3, 9, GREY);
        p.ring(20, 14, 3, 1.5, BLUE);
        p.ring(28, 12, 3, 1.5, BLUE);
        p.rect(14, 33, 3, 4, GREY);
        p.rect(35, 33, 3, 4, GREY);
        break;
    case 9: // a new best friend: a heart
        p.heart(26, 20, 11, RED);
        break;
    case 10: // double the fun: two hearts
        p.heart(18, 19, 7, RED);
        p.heart(34, 23, 7, PINK);
        break;
    case 11: // the tail wagger: a wagging tail
        p.line(10, 34, 20, 22, 4, BROWN);
        p.line(20, 22, 34, 18, 4, BROWN);
        p.line(34, 18, 42, 7, 4, BROWN);
        p.line(38, 28, 44, 24, 2, INK);
        p.line(40, 32, 46, 30, 2, INK);
        break;
    case 12: // the beloved beagle: a beagle's face
        p.disc(26, 20, 12, Rgba{230, 190, 130, 255});
        p.polygon({{11, 9}, {17, 9}, {16, 31}, {9, 28}}, BROWN);
        p.polygon({{35, 9}, {41, 9}, {43, 28}, {36, 31}}, BROWN);
        p.rect(21, 16, 3, 3, INK);
        p.rect(29, 16, 3, 3, INK);
        p.disc(26, 25, 2.5, INK);
        break;
    case 13: // the popular pooch: many hearts
        p.heart(14, 14, 5, RED);
        p.heart(37, 12, 5, PINK);
        p.heart(26, 25, 6, RED);
        p.heart(12, 31, 4, PINK);
        p.heart(40, 30, 4, PINK);
        break;
    case 14: // well liked: a smile
        p.disc(26, 20, 13, GOLD);
        p.rect(21, 14, 3, 4, INK);
        p.rect(29, 14, 3, 4, INK);
        for (int x = -7; x <= 7; ++x) {
            p.rect(26 + x, 26 - x * x / 14, 1, 2, INK);
        }
        break;
    case 15: // the puppy darling: a heart in a ring
        p.ring(26, 21, 16, 3, PINK);
        p.heart(26, 20, 8, RED);
        break;
    case 16: // the puppy idol: a big star
        p.star(26, 22, 16, GOLD);
        break;
    case 17: // toys bought: a ball
        p.disc(26, 21, 13, RED);
        p.line(14, 17, 38, 25, 3, WHITE);
        break;
    case 18: // clothes bought: a shirt
        p.polygon({{15, 8}, {22, 8}, {26, 12}, {30, 8}, {37, 8}, {45, 16}, {40, 21}, {37, 18}, {37, 36}, {15, 36},
                   {15, 18}, {12, 21}, {7, 16}},
                  PURPLE);
        break;
    case 19: // coins earned: a coin
        p.coin(26, 21, 13);
        p.text(20, 14, 12, 14, "1", 2, Rgba{180, 130, 20, 255});
        break;
    case 20: // the rich pooch: a stack of coins
        for (int k = 0; k < 4; ++k) {
            p.rect(13, 30 - 6 * k, 26, 5, Rgba{180, 130, 20, 255});
            p.rect(14, 31 - 6 * k, 24, 3, GOLD);
        }
        p.coin(38, 10, 7);
        break;
    case 21: // the maths whiz: a sum
        p.text(4, 12, 44, 18, "1+2", 2, BLUE);
        break;
    case 22: // the maths professor: a harder sum under a cap
        p.polygon({{26, 3}, {44, 9}, {26, 15}, {8, 9}}, INK);
        p.text(4, 18, 44, 18, "8+9", 2, BLUE);
        break;
    case 23: // the puppy helper: a helping cross
        p.disc(26, 21, 14, WHITE);
        p.rect(22, 11, 8, 20, RED);
        p.rect(16, 17, 20, 8, RED);
        break;
    case 24: // the king of compassion: a crown over a heart
        p.polygon({{10, 4}, {17, 11}, {26, 3}, {35, 11}, {42, 4}, {40, 18}, {12, 18}}, GOLD);
        p.heart(26, 26, 7, RED);
        break;
    case 25: // the beginner performer: a rosette
        p.polygon({{18, 24}, {24, 26}, {19, 38}, {14, 36}}, BLUE);
        p.polygon({{28, 26}, {34, 24}, {38, 36}, {33, 38}}, BLUE);
        p.disc(26, 17, 12, RED);
        p.disc(26, 17, 7, GOLD);
        break;
    case 26: // the gymnast: a hoop to jump through
        p.ring(26, 20, 15, 4, RED);
        p.rect(24, 34, 4, 4, GREY);
        break;
    case 27: // the acrobat: a flip
        p.ring(26, 21, 13, 4, PURPLE);
        p.rect(26, 4, 14, 16, SKY);
        p.polygon({{27, 2}, {38, 8}, {27, 14}}, PURPLE);
        break;
    case 28: // digs: a spade
        p.line(26, 4, 26, 24, 3, BROWN);
        p.rect(20, 4, 12, 3, BROWN);
        p.polygon({{17, 22}, {35, 22}, {35, 30}, {26, 38}, {17, 30}}, GREY);
        break;
    case 29: // the archaeologist: a treasure chest
        p.rect(10, 12, 32, 8, Rgba{110, 65, 30, 255});
        p.rect(10, 20, 32, 16, BROWN);
        p.rect(10, 19, 32, 2, GOLD);
        p.rect(23, 17, 6, 7, GOLD);
        p.rect(25, 20, 2, 2, INK);
        break;
    case 30: // the puppy stylist: a comb
        p.rect(9, 12, 34, 6, PINK);
        for (int x = 10; x < 42; x += 3) {
            p.rect(x, 18, 2, 14, PINK);
        }
        break;
    case 31: // the sharp dresser: a bow tie
        p.polygon({{8, 10}, {24, 18}, {24, 24}, {8, 32}}, RED);
        p.polygon({{44, 10}, {28, 18}, {28, 24}, {44, 32}}, RED);
        p.rect(22, 16, 8, 10, Rgba{170, 30, 40, 255});
        break;
    case 32: // puppy points: a paw and its count
    case 33:
    case 34:
        p.paw(16, 22, BROWN);
        p.text(25, 14, 25, 14, id == 32 ? "10" : id == 33 ? "50" : "100", 1, INK);
        break;
    case 35: // the key to the city
        p.ring(14, 20, 8, 4, GOLD);
        p.line(21, 20, 44, 20, 4, GOLD);
        p.rect(34, 21, 3, 8, GOLD);
        p.rect(40, 21, 3, 6, GOLD);
        break;
    default: // the perfect snorvel: a trophy
        p.polygon({{12, 5}, {40, 5}, {36, 20}, {16, 20}}, GOLD);
        p.disc(26, 18, 9, GOLD);
        p.ring(11, 11, 5, 2, GOLD);
        p.ring(41, 11, 5, 2, GOLD);
        p.rect(24, 25, 4, 7, GOLD);
        p.rect(17, 32, 18, 5, Rgba{180, 130, 20, 255});
        break;
    }
}

} // namespace

std::string badgeWord(int id)
{
    static const char* const WORDS[BADGE_COUNT] = {
        "BONES",  "ANIMALS", "GEMS",    "COOK",     "CHEF",    "WATER",   "THIRST", "SCRUB",
        "BATH",   "FRIEND",  "DOUBLE",  "WAGGER",   "BEAGLE",  "POPULAR", "LIKED",  "DARLING",
        "IDOL",   "TOYS",    "FASHION", "COINS",    "RICH",    "SUMS",    "MATHS",  "HELPER",
        "KING",   "PERFORM", "GYMNAST", "ACROBAT",  "DIGGIDY", "TREASURE", "STYLIST", "DRESSER",
        "SITTER", "CARER",   "CHIEF",   "CITY KEY", "PERFECT"};
    return id >= 0 && id < BADGE_COUNT ? WORDS[id] : "";
}

void drawBadgeTile(PlaceholderImage& sheet, int left, int top, int id)
{
    sheet.fillBox(left, top, 52, 52, GOLD_RIM);
    sheet.fillBox(left + 2, top + 2, 48, 48, SKY);
    drawPicture(Pen{sheet, left, top}, id);
    sheet.drawLabel(badgeWord(id), left + 2, top + 40, 48, 10, 1, INK);
}

} // namespace badge_pictures

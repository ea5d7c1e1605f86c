/*
 * Computes synthetic temperature pictures in degrees Celsius and turns them into shot specs. Each
 * demo scene is a function of the pixel position, put together from soft-edged masks between 0 and
 * 1, blends and Gaussian spots. renderField samples such a function over a grid and adds seeded
 * noise, and shotOf scales the resulting field to 8-bit levels with its calibration and marks.
 * Fields are stored row by row, at y * width + x, and both functions rely on that. Scene
 * coordinates are laid out for 320 by 240 pixels, so a smaller size shows the top left part rather
 * than a scaled picture.
 */
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {
constexpr double pi = 3.14159265358979323846;

double clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

// 1 well inside, 0 well outside, a soft edge of `soft` pixels around the distance 0.
double inside(double signedDistance, double soft = 2.0)
{
    // The ramp runs from -soft to +soft: with soft 2, a distance of -2 gives 1, 0 gives 0.5, 1
    // gives 0.25 and 2 gives 0. A soft of 0 would divide by zero.
    return clamp01(0.5 - signedDistance / (2.0 * soft));
}

double rect(double x, double y, double x0, double y0, double x1, double y1, double soft = 2.0)
{
    // Each axis gives a signed distance, negative between the two sides, and the larger one
    // decides. Beyond a corner this is not the true distance, so the soft edge keeps square
    // corners.
    const double dx = std::max(x0 - x, x - x1);
    const double dy = std::max(y0 - y, y - y1);
    return inside(std::max(dx, dy), soft);
}

double ellipse(double x, double y, double cx, double cy, double rx, double ry, double soft = 2.0)
{
    // d is 1 on the outline, and scaling by the smaller radius only approximates pixels. With
    // radii 50 and 9, a point 5 pixels outside on the long axis has d 1.1 and counts as 0.9 pixels
    // away, so the edge is softer there.
    const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return inside((d - 1.0) * std::min(rx, ry), soft);
}

double segmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double vx = bx - ax;
    const double vy = by - ay;
    // t is the foot of the perpendicular as a fraction of the segment. Clamping it makes points
    // beyond an end measure to that end, which gives capsules their round caps.
    const double t = clamp01(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy));
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

double capsule(
    double x, double y, double ax, double ay, double bx, double by, double r, double soft = 2.0)
{
    return inside(segmentDistance(x, y, ax, ay, bx, by) - r, soft);
}

double gauss(double x, double y, double cx, double cy, double sigma)
{
    // The peak is exactly 1, so a caller's factor is the number of degrees added at the centre;
    // one sigma away about 0.61 of it is left.
    return std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (2.0 * sigma * sigma));
}

double mix(double a, double b, double w)
{
    // Weight 0 keeps a and weight 1 gives b. Scenes chain these calls like coats of paint: a later
    // shape covers the earlier ones under its mask, so their order matters.
    return a + (b - a) * w;
}

// A gentle room background: warmer at the ceiling, a slow wave for texture.
double room(double x, double y, double base)
{
    return base + 1.2 * (1.0 - y / 240.0) + 0.3 * std::sin(x / 37.0) * std::cos(y / 29.0);
}

double handTemp(double x, double y, double cx, double cy)
{
    // Palm and fingers are joined by the largest mask, not by a sum, which would pass 1 where they
    // overlap and push the blend beyond the skin temperature.
    double w = ellipse(x, y, cx, cy + 30, 48, 55, 4);
    // Each row is one finger: the start and end of its centre line, as x and y offsets from (cx,
    // cy).
    const double fingers[5][4] = { { -38, -10, -70, -40 }, { -20, -30, -30, -105 },
        { 0, -30, 2, -115 }, { 20, -30, 30, -105 }, { 35, -20, 55, -85 } };
    for (const auto& f : fingers)
        w = std::max(w, capsule(x, y, cx + f[0], cy + f[1], cx + f[2], cy + f[3], 10, 3));
    const double palm = 34.3 - 0.012 * std::hypot(x - cx, y - cy - 30);
    return mix(room(x, y, 22.0), palm, w);
}
}

// The order of the scenes is part of the output. DemoCard derives file numbers, model codes and
// noise seeds from the index, and the fuzz seeds use scenes 0 and 2, so inserting or moving a
// scene changes the shots of others.
QVector<Scene> demoScenes()
{
    QVector<Scene> scenes;
    // The noise is a standard deviation in degrees; scenes that need another value than 0.15 pass
    // it last.
    auto add = [&scenes](const char* name, quint8 emissivity,
                   std::function<double(double, double)> field, double noise = 0.15) {
        scenes.append(Scene { QString::fromLatin1(name), std::move(field), emissivity, noise });
    };

    add("hot water pipe", 95, [](double x, double y) {
        const double along = 72.0 - 0.03 * x; // cools along the flow
        const double profile = std::exp(-std::pow((y - 120) / 22.0, 2));
        // The right side lies at 330, beyond the picture, so the soft edge does not show at the
        // border.
        const double insulated = rect(x, y, 210, 80, 330, 160, 6);
        return mix(room(x, y, 20.0), mix(along, 31.0, insulated), profile * 1.0);
    });
    add("radiator", 95, [](double x, double y) {
        double t = room(x, y, 19.5);
        const double panel = rect(x, y, 40, 60, 280, 200, 3);
        const double fins = 0.5 + 0.5 * std::cos(x / 4.0);
        const double heat = 52.0 - 0.05 * (y - 60) + 2.0 * fins; // hot at the top inlet
        t = mix(t, heat, panel);
        // The factor (1 - panel) keeps the added warmth off the panel itself.
        return t + 6.0 * gauss(x, y, 160, 40, 30) * (1 - panel); // warm air rising
    });
    add("warm hand", 98, [](double x, double y) { return handTemp(x, y, 160, 140); });
    add("cold window", 92, [](double x, double y) {
        double t = room(x, y, 20.5);
        const double frame = rect(x, y, 60, 30, 260, 210, 3);
        const double glass = rect(x, y, 75, 45, 245, 195, 2);
        t = mix(t, 14.0, frame);
        // The glass lies 15 pixels inside the frame and must be blended after it, which leaves a
        // rim at 14 degrees.
        t = mix(t, 7.5 + 0.01 * y, glass);
        // Cold corners where the seal has gone.
        return t - 3.5 * gauss(x, y, 75, 195, 10) - 2.5 * gauss(x, y, 245, 195, 12);
    });
    add("fuse box", 95, [](double x, double y) {
        double t = mix(room(x, y, 23.0), 25.0, rect(x, y, 40, 20, 280, 220, 3));
        for (int i = 0; i < 8; ++i) {
            const double bx = 55 + i * 28;
            // Breaker i starts at 55 + 28 * i and is 20 wide. For i = 5 that is 195 to 215, so the
            // hot spot at x 205 below sits on its middle; the two have to move together.
            const double load = (i == 5) ? 41.0 : 27.0 + (i % 3);
            t = mix(t, load, rect(x, y, bx, 70, bx + 20, 150, 2));
        }
        return t + 24.0 * gauss(x, y, 205, 75, 6); // loose terminal on breaker 6
    });
    add("electric motor", 95, [](double x, double y) {
        double t = room(x, y, 21.0);
        t = mix(t, 48.0 + 3.0 * std::cos(y / 6.0), rect(x, y, 60, 70, 240, 180, 4));
        t = mix(t, 44.0, ellipse(x, y, 250, 125, 18, 50, 3));
        return t + 26.0 * gauss(x, y, 255, 125, 9); // bearing running hot
    });
    add("roof leak", 92, [](double x, double y) {
        double t = 16.0 + 0.015 * x + 0.4 * std::sin(x / 15.0 + y / 40.0);
        const double wet = ellipse(x, y, 170 + 15 * std::sin(y / 20.0), 110, 70, 45, 18);
        return t - 5.5 * wet - 2.0 * gauss(x, y, 185, 100, 14);
    });
    add("coffee cup", 95, [](double x, double y) {
        double t = room(x, y, 21.5);
        t = mix(t, 23.0, rect(x, y, 0, 190, 320, 240, 2)); // table
        t = mix(t, 58.0 - 0.05 * (y - 90), rect(x, y, 110, 90, 210, 200, 3));
        // The condition cuts off the part of the handle that would be painted over the cup, whose
        // side is at 210.
        t = mix(t, 49.0, capsule(x, y, 215, 120, 235, 165, 9, 2) * (x > 208 ? 1 : 0));
        t = mix(t, 71.0, ellipse(x, y, 160, 92, 50, 9, 2)); // the coffee itself
        return t + 6.0 * gauss(x, y, 160, 60, 18); // steam
    });
    add("laptop", 94, [](double x, double y) {
        double t = room(x, y, 22.5);
        t = mix(t, 30.0 + 0.04 * (200 - y), rect(x, y, 30, 110, 290, 210, 3));
        t = mix(t, 27.0, rect(x, y, 50, 20, 270, 105, 3)); // screen
        return t + 12.0 * gauss(x, y, 230, 125, 22); // processor under the keys
    });
    add("face", 98, [](double x, double y) {
        double t = room(x, y, 22.0);
        const double head = ellipse(x, y, 160, 120, 70, 95, 5);
        t = mix(t, 34.2 - 0.02 * std::fabs(x - 160), head);
        // Multiplying by the head mask confines the warm eye spots to the face; the nose below is
        // treated the same way.
        t += head * (1.6 * gauss(x, y, 133, 105, 7) + 1.6 * gauss(x, y, 187, 105, 7));
        return t - head * 2.0 * gauss(x, y, 160, 140, 8); // cooler nose tip
    });
    add("light bulb", 90, [](double x, double y) {
        double t = room(x, y, 23.0);
        t = mix(t, 60.0, rect(x, y, 145, 170, 175, 215, 2));
        return t + 95.0 * ellipse(x, y, 160, 120, 42, 50, 12);
    });
    add("floor heating", 93, [](double x, double y) {
        double d = 1e9;
        // Only the nearest of the six pipes counts, so their warmth does not add up. Halfway
        // between two, 19 pixels from each, almost nothing of the 7 degrees is left.
        for (int i = 0; i < 6; ++i)
            d = std::min(d, std::fabs(y - (25 + i * 38)));
        return 23.0 + 7.0 * std::exp(-d * d / 60.0) - 0.01 * x;
    });
    add("cable joint", 95, [](double x, double y) {
        double t = room(x, y, 24.0);
        t = mix(t, 33.0, capsule(x, y, 0, 100, 320, 140, 8, 2));
        t = mix(t, 30.0, capsule(x, y, 0, 160, 320, 150, 8, 2));
        return t + 32.0 * gauss(x, y, 150, 121, 10);
    });
    add("transformer", 95, [](double x, double y) {
        double t = 14.0 + 0.5 * std::sin(x / 30.0); // outdoors
        t = mix(t, 52.0 - 0.08 * (y - 40), rect(x, y, 70, 40, 250, 220, 3));
        // Ten strips 4 pixels wide, 17 apart, are subtracted from the tank; the last spans 233 to
        // 237 and so stays within its side at 250.
        for (int i = 0; i < 10; ++i)
            t -= 4.0 * rect(x, y, 80 + i * 17, 60, 84 + i * 17, 200, 1);
        return t;
    });
    add("engine bay", 94, [](double x, double y) {
        double t = 26.0 + 0.02 * y;
        t = mix(t, 88.0, rect(x, y, 80, 80, 230, 170, 8));
        t = mix(t, 110.0, capsule(x, y, 100, 180, 300, 230, 10, 3)); // exhaust manifold
        return t - 35.0 * rect(x, y, 20, 30, 70, 120, 4); // radiator grille
    });
    add("server rack", 94, [](double x, double y) {
        double t = 21.0;
        for (int i = 0; i < 7; ++i) {
            // The loads run 30, 38, 34 and repeat, so neighbouring units differ. Each is 25 pixels
            // high with a step of 31, leaving a cool gap of 6.
            const double load = 30.0 + 4.0 * ((i * 5) % 3);
            t = mix(t, load, rect(x, y, 70, 15 + i * 31, 250, 40 + i * 31, 2));
            t += 5.0 * gauss(x, y, 235, 27 + i * 31, 6); // exhaust vents
        }
        return t;
    });
    add("insulation gap", 93, [](double x, double y) {
        const double gap = std::exp(-std::pow((x - 200) / 9.0, 2)) * (y > 20 && y < 230 ? 1 : 0.5);
        return 20.0 + 0.6 * std::sin(y / 25.0) - 4.5 * gap - 1.5 * gauss(x, y, 40, 20, 30);
    });
    add("door draught", 92, [](double x, double y) {
        double t = room(x, y, 20.0);
        t = mix(t, 18.5, rect(x, y, 90, 10, 230, 235, 3));
        // The cold is strongest at y 235, the door's lower edge, and fades upwards; the mask
        // limits it to the door's width.
        return t - 8.0 * std::exp(-std::pow((235 - y) / 12.0, 2)) * rect(x, y, 90, 0, 230, 240, 5);
    });
    add(
        "freezer shelf", 96,
        [](double x, double y) {
            double t = -19.0 + 0.5 * std::sin(x / 20.0);
            t = mix(t, -6.0, rect(x, y, 0, 0, 320, 25, 3)); // door seal
            return t + 9.0 * rect(x, y, 120, 120, 200, 180, 3); // a fresh package
        },
        0.2);
    add("ice in a glass", 92, [](double x, double y) {
        double t = room(x, y, 21.0);
        t = mix(t, 6.0, rect(x, y, 110, 60, 210, 210, 3));
        for (int i = 0; i < 3; ++i)
            t = mix(t, -4.5 + i, ellipse(x, y, 135 + i * 25, 90 + (i % 2) * 20, 14, 12, 2));
        return t;
    });
    add("circulation pump", 95, [](double x, double y) {
        double t = room(x, y, 20.0);
        t = mix(t, 58.0, capsule(x, y, 0, 80, 320, 80, 12, 3));
        t = mix(t, 39.0, capsule(x, y, 0, 180, 320, 180, 12, 3));
        // The angle times 6 gives six lobes around the housing, between 43 and 49 degrees. It is
        // blended last so that it covers both pipes where they meet it.
        return mix(t, 46.0 + 3.0 * std::cos(std::atan2(y - 130, x - 160) * 6),
            ellipse(x, y, 160, 130, 45, 45, 3));
    });
    add(
        "solar panel", 90,
        [](double x, double y) {
            double t = 38.0 + 0.02 * x - 3.0 * (std::fmod(x, 40) < 2 || std::fmod(y, 40) < 2);
            return t + 17.0 * rect(x, y, 162, 82, 198, 118, 2); // one defective cell
        },
        0.25);
    add("water heater", 95, [](double x, double y) {
        double t = room(x, y, 19.0);
        const double tank = rect(x, y, 90, 20, 230, 225, 6);
        return mix(t, 27.0 + 0.06 * (225 - y), tank) + 9.0 * gauss(x, y, 160, 30, 14) * tank;
    });
    add("sleeping dog", 97, [](double x, double y) {
        double t = 21.0 + 0.3 * std::sin(x / 17.0);
        const double body = ellipse(x, y, 170, 150, 100, 50, 6);
        const double head = ellipse(x, y, 80, 120, 32, 28, 5);
        t = mix(t, 31.0 + 0.02 * (200 - y), std::max(body, head));
        return t + 4.5 * gauss(x, y, 72, 118, 8); // eyes and mouth are warmest
    });
    add(
        "soldering station", 90,
        [](double x, double y) {
            double t = room(x, y, 24.0);
            t = mix(t, 45.0, capsule(x, y, 40, 200, 200, 110, 10, 3)); // handle
            return mix(t, 320.0, capsule(x, y, 200, 110, 265, 75, 3, 2)); // tip
        },
        0.4);
    add("LED driver board", 95, [](double x, double y) {
        double t = mix(room(x, y, 24.0), 36.0, rect(x, y, 30, 40, 290, 200, 2));
        t += 28.0 * gauss(x, y, 110, 100, 9) + 18.0 * gauss(x, y, 210, 150, 12);
        return t + 8.0 * rect(x, y, 240, 60, 270, 90, 2);
    });
    add(
        "snowy window outside", 92,
        [](double x, double y) {
            double t = -6.0 + 0.8 * std::sin(x / 40.0);
            t = mix(t, 2.0, rect(x, y, 80, 40, 240, 200, 3)); // heat lost through glass
            return t + 4.0 * rect(x, y, 80, 40, 240, 48, 2); // leaky top seal
        },
        0.2);
    add("leaking floor pipe", 93, [](double x, double y) {
        // The pipe's centre follows y = 60 + 0.4 * x. At x 210 that is 144, which puts the wide
        // warm patch on the pipe.
        const double pipe = std::exp(-std::pow((y - 60 - 0.4 * x) / 10.0, 2));
        return 21.0 + 6.0 * pipe + 8.0 * gauss(x, y, 210, 145, 28);
    });
    add(
        "frying pan", 94,
        [](double x, double y) {
            double t = room(x, y, 26.0);
            t = mix(t, 60.0, rect(x, y, 0, 170, 320, 240, 4)); // stove top
            t = mix(
                t, 185.0 - 0.3 * std::hypot(x - 150, y - 120), ellipse(x, y, 150, 120, 90, 70, 4));
            return mix(t, 55.0, capsule(x, y, 235, 120, 315, 100, 9, 2)); // handle
        },
        0.5);
    add("ceiling corner", 93, [](double x, double y) {
        // The cooling is greatest at the top left pixel, 5 degrees, and falls to about a third
        // after 60 pixels across or 50 down.
        const double corner = std::exp(-(x / 60.0 + y / 50.0));
        return 20.5 - 5.0 * corner + 0.3 * std::sin((x + y) / 30.0); // thermal bridge
    });
    return scenes;
}

// Two random numbers are drawn for each pixel, row by row, even when the noise is 0. The same
// scene, seed and size therefore give the same field, while another width shifts the noise from
// the second row on.
QVector<double> renderField(const Scene& scene, quint32 seed, int width, int height)
{
    // Box-Muller on the raw generator output, so the noise is the same with every standard
    // library (the library's distributions are not specified bit for bit).
    std::mt19937 random(seed);
    // The half keeps the result strictly between 0 and 1, so the logarithm of u1 stays finite.
    auto uniform = [&random] { return (double(random()) + 0.5) / 4294967296.0; };
    QVector<double> field(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The two draws are separate statements because the order of calls within one
            // expression is not fixed, and swapping them would change the noise.
            const double u1 = uniform();
            const double u2 = uniform();
            const double n = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * pi * u2);
            field[y * width + x] = scene.celsius(x, y) + scene.noise * n;
        }
    }
    return field;
}

// The field must hold width * height values and at least one, since its minimum and maximum are
// read without a check.
ShotSpec shotOf(const QVector<double>& field, int width, int height, quint8 modelCode)
{
    // Among equal values this finds the first minimum but the last maximum, so a flat field has
    // its coldest mark at the first pixel and its hottest at the last.
    const auto [lowIt, highIt] = std::minmax_element(field.begin(), field.end());
    const int lowIndex = int(lowIt - field.begin());
    const int highIndex = int(highIt - field.begin());
    // The levels span the field's real minimum and maximum; the calibration stores those two
    // temperatures to the tenth of a degree.
    const double low = *lowIt;
    // The lower bound avoids dividing zero by zero for a flat field, whose levels all become 0.
    const double span = std::max(*highIt - low, 1e-9);
    const qint16 lowTemp = qint16(std::lround(low * 10.0));
    // The two stored temperatures are kept at least a tenth apart even if they round alike: a flat
    // field of 20.0 is stored as 200 and 201.
    const qint16 highTemp = qint16(std::max<long>(std::lround(*highIt * 10.0), lowTemp + 1));

    ShotSpec spec = ShotWriter::makeSpec(width, height, [&](int x, int y) {
        // The minimum becomes level 0 and the maximum 255; in a field from 20 to 30 degrees, 25
        // gives 127.5, rounded to 128.
        return quint8(std::lround(clamp01((field[y * width + x] - low) / span) * 255.0));
    });
    spec.highTemp = highTemp;
    spec.lowTemp = lowTemp;
    spec.highLevel = 255;
    spec.lowLevel = 0;
    spec.centerTemp = qint16(std::lround(field[(height / 2) * width + width / 2] * 10.0));
    spec.modelCode = modelCode;

    // Points 1, 2 and 3: hottest, coldest, centre; stored so that the decoder finds them again.
    const QPoint points[3] = { QPoint(highIndex % width, highIndex / width),
        QPoint(lowIndex % width, lowIndex / width), QPoint(width / 2, height / 2) };
    for (int i = 0; i < 3; ++i) {
        const QPoint p = points[i];
        int u = p.x();
        int v = p.y();
        // For this code the axes are swapped: in a width of 320, a hottest point at (10, 20) is
        // stored as (21, 309). The centre is not mirrored, so (160, 120) becomes (121, 161).
        if (modelCode == 1) {
            u = p.y() + 1;
            v = i == 2 ? p.x() + 1 : width - 1 - p.x();
        } else if (modelCode == 5 || modelCode == 9) {
            // Codes 5 and 9 store the point turned by 180 degrees: (10, 20) in a 320 by 240
            // picture becomes (309, 219). The remaining codes keep it as it is.
            u = width - 1 - p.x();
            v = height - 1 - p.y();
        }
        // The marks lie flat as pairs: point i takes entries 2 * i and 2 * i + 1.
        spec.storedMarks[size_t(2 * i)] = quint16(u);
        spec.storedMarks[size_t(2 * i + 1)] = quint16(v);
    }
    return spec;
}

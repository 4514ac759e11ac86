#pragma once
// Printed pages against their preview: running the PDF tools, and the share of pixels that differ
// between two images beyond a one-pixel neighbourhood and a grey tolerance.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace ruxa::testing {

// The program's output; nullopt when it could not run or failed.
inline std::optional<std::string> run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput().toStdString();
}

// Pixels of `a` with no pixel within one step in `b` of a near grey, and the other way round.
inline double mismatchShare(const QImage& a, const QImage& b) {
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    auto grey = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)); };
    long bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    near = std::abs(grey(a, x, y) - grey(b, xx, yy)) < 96;
                }
            if (!near) ++bad;
        }
    return double(bad) / (double(w) * h);
}

} // namespace ruxa::testing

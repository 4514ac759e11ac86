#pragma once
// A paint device that records what a painter draws on it (texts with their top-left corner, right
// end and turn; lines with their pen) at a chosen resolution, the tests' application object, and
// a helper that runs a program and returns its output.

#include <QApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <algorithm>
#include <functional>
#include <tuple>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace ruxa::testing {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_views_forms";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// What a painter asked the device to draw: texts with their top-left corner, turn and right end;
// lines with their pen.
struct Drawn {
    std::string text;
    QPointF topLeft;
    QPointF end; // the end of the baseline
    double right = 0, angle = 0;
    int pixelSize = 0;
    bool bold = false;
};
struct DrawnLine {
    QPolygonF points;
    int width = 0;
    Qt::PenStyle style = Qt::SolidLine;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen) pen = s.pen();
        if (s.state() & DirtyTransform) transform = s.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        Drawn d;
        d.text = ti.text().toStdString();
        QFontMetrics fm(ti.font());
        d.topLeft = transform.map(QPointF(p.x(), p.y() - fm.ascent()));
        d.end = transform.map(QPointF(p.x() + ti.width(), p.y()));
        d.right = d.end.x();
        d.angle = std::atan2(transform.m12(), transform.m11()) * 180 / M_PI;
        d.pixelSize = ti.font().pixelSize();
        d.bold = ti.font().bold();
        texts.push_back(d);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        DrawnLine l;
        for (int i = 0; i < count; ++i) l.points << transform.map(points[i]);
        l.width = pen.width();
        l.style = pen.style();
        lines.push_back(l);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF f;
        for (int i = 0; i < count; ++i) f << QPointF(points[i]);
        drawPolygon(f.constData(), count, mode);
    }
    Type type() const override { return User; }

    QPen pen;
    QTransform transform;
    std::vector<Drawn> texts;
    std::vector<DrawnLine> lines;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi) : dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 12 * dpi_;
        case PdmHeight:
            return 9 * dpi_;
        case PdmWidthMM:
            return 305;
        case PdmHeightMM:
            return 229;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int dpi_;
};

// The texts a drawing puts on a recording device at 96 dpi, trimmed, in drawing order.
inline std::vector<std::string> recordedTexts(const std::function<void(QPainter&)>& draw) {
    RecordingDevice device(96);
    {
        QPainter canvas(&device);
        draw(canvas);
    }
    std::vector<std::string> texts;
    for (const Drawn& d : device.engine.texts) {
        const size_t a = d.text.find_first_not_of(' '), b = d.text.find_last_not_of(' ');
        texts.push_back(a == std::string::npos ? std::string() : d.text.substr(a, b - a + 1));
    }
    return texts;
}

inline bool hasText(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline const Drawn* findText(const std::vector<Drawn>& texts, const std::string& text) {
    for (const Drawn& d : texts)
        if (d.text == text) return &d;
    return nullptr;
}

} // namespace ruxa::testing

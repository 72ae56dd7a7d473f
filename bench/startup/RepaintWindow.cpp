// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for idle cost: a window that does what the game's board must do while it waits, repaint one
// 137 x 390 picture ten times a second from a precise timer (the game's timers are precise too).
#include <QApplication>
#include <QBasicTimer>
#include <QImage>
#include <QPainter>
#include <QTimerEvent>
#include <QWidget>

namespace {

class RepaintWindow : public QWidget {
  public:
    RepaintWindow() : picture_(137, 390, QImage::Format_RGB32) {
        // Not black, so that an observer of the screen sees the first frame.
        for (int y = 0; y < picture_.height(); ++y) {
            for (int x = 0; x < picture_.width(); ++x) {
                picture_.setPixel(x, y, qRgb(40 + y % 200, 20 + x, 90));
            }
        }
        setWindowTitle(QStringLiteral("Repaint window"));
        setFixedSize(picture_.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.start(100, Qt::PreciseTimer, this);
    }

  protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() == timer_.timerId()) {
            update();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture_);
    }

  private:
    QImage picture_;
    QBasicTimer timer_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RepaintWindow window;
    window.show();
    return QApplication::exec();
}

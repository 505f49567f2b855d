// kqv-bare-window: an empty main window, shown as the terminal shows its frame. The whole-process benchmarks
// measure its start and memory beside the terminal's, in the same run.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QMainWindow window;
    // The terminal's frame has this size until a window manager maximizes it; without one, a window that was never
    // given a size would stay at Qt's smallest and paint a fraction of the pixels.
    window.resize(1280, 720);
    window.showMaximized();
    return QApplication::exec();
}

// kqv-bare-window: an empty main window, shown as the terminal shows its frame. The whole-process benchmarks
// measure its start and memory beside the terminal's, in the same run.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QMainWindow window;
    window.showMaximized();
    return QApplication::exec();
}

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Ｎ値の統計処理"));
    label.setWindowTitle(QStringLiteral("Ｎ値の統計処理 - 新規データ"));
    label.resize(480, 200);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return QApplication::exec();
}

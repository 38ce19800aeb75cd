// The window title and the load folder from the path of a configuration file.
#include "ViewsFixture.h"
#include "platform/SettingsStore.h"
#include "ui/UiTestSupport.h"
#include "ui/main/PrintConfiguration.h"
#include "ui/views/LoadStuff.h"

#include <QTest>
#include <QWindow>

using namespace qm;
using namespace qm::test;

class TitleTest : public QObject {
    Q_OBJECT

private slots:
    // Each case writes the file name and a stored setting, so the shared state is reset first.
    void init() { resetState(); }

    // The name is the text after the last '/', cut at the first dot. The folder is everything up
    // to and including that '/'.
    void title_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("one extension") << "/home/op/configs/New.qmk"
                                       << "New"
                                       << "/home/op/configs/";
        // The name "a.b.qmk" is cut at its first dot, which gives "a".
        QTest::newRow("several dots: up to the first") << "/home/op/a.b.qmk"
                                                       << "a"
                                                       << "/home/op/";
        // The dot in "v1.2" lies in the folder, so the name "Studio A" keeps all of its text.
        QTest::newRow("a dot in the folder only") << "/srv/v1.2/Studio A"
                                                  << "Studio A"
                                                  << "/srv/v1.2/";
        // A name that starts with a dot is cut to nothing.
        QTest::newRow("a dot first in the name") << "/home/op/.qmk"
                                                 << ""
                                                 << "/home/op/";
        QTest::newRow("ends in the separator") << "/home/op/"
                                               << ""
                                               << "/home/op/";
        // With no '/', the whole path is the name and the folder is empty.
        QTest::newRow("no folder at all") << "Unsaved"
                                          << "Unsaved"
                                          << "";
        // Only '/' separates folders, so the whole Windows-style path becomes the name.
        QTest::newRow("a backslash is a name's character here") << "C:\\Configs\\x.qmk"
                                                                << "C:\\Configs\\x.qmk"
                                                                << "";
        // Qt's mark of an unsaved window, which the title shows as written.
        QTest::newRow("the unsaved mark") << "/home/op/a[*]b.qmk"
                                          << "a[*]b"
                                          << "/home/op/";
        // Each "[*]" in the name must reach the title unchanged, and the stray "[*" as well.
        QTest::newRow("the unsaved mark twice") << "/home/op/[*][*]x[*.qmk"
                                                << "[*][*]x[*"
                                                << "/home/op/";
    }
    void title() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        auto f = makeWindow();
        // A previous folder is stored first. The "Unsaved" case expects "", which shows the key is
        // overwritten even when the path has no folder.
        SaveSetting(WindowSection, "Load", "/previous/");
        state().ConfigFileName = path;
        SetFileTitle(*f);
        // The stored configuration name is replaced by the bare name.
        QCOMPARE(state().ConfigFileName, name);
        // The title the window system is given, and the one the printed sheet reads.
        f->winId();
        QCOMPARE(f->windowHandle()->title(), "7380 Quillomark - " + name);
        QCOMPARE(gatherSheetSource(*f).title, "7380 Quillomark - " + name);
        // Reading "?" would mean the key was never written.
        QTEST(GetSetting(WindowSection, "Load", "?"), "folder"); // the file commands' key
    }
};

QM_UI_TEST_MAIN(TitleTest)
#include "tst_title.moc"

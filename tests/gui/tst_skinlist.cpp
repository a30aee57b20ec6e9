// The owner-drawn report list and its header, offscreen: cells found by the sub-item hit
// test (also when scrolled), a click only where the button went down and up, pictures and
// row colours where the cells are, captions above their columns, and the scroll bar beside
// the list driving it.

#include "CListCtrlVScrollbar.h"
#include "CSkinHeaderCtrl.h"
#include "CSkinListCtrl.h"
#include "ControlTestPage.h"

#include <QScrollBar>
#include <QTest>

namespace {
// A list as a page configures one: it reports its clicks.
class ClickList : public CSkinListCtrl {
public:
    using CSkinListCtrl::CSkinListCtrl;
    std::vector<CSkinListCtrl::Hit> clicks;

protected:
    void OnCellClicked(int row, int column, const QRect& cell) override {
        clicks.push_back({row, column});
        QVERIFY(cell == CellRect(row, column));
    }
};

QImage Square(QColor color) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The share of a rectangle's pixels that are close to a colour.
double Share(const QImage& image, const QRect& area, QColor color) {
    int near = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            near += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                        std::abs(c.blue() - color.blue()) <
                    60;
        }
    return all ? double(near) / all : 0;
}
} // namespace

class TestSkinList : public QObject {
    Q_OBJECT
    std::unique_ptr<ControlTestPage> m_page;
    ClickList* m_list = nullptr;
    CSkinHeaderCtrl* m_header = nullptr;

    QPoint Centre(int row, int column) const { return m_list->CellRect(row, column).center(); }

private slots:
    void init() {
        m_page = std::make_unique<ControlTestPage>(QColor(200, 200, 200));
        m_header = new CSkinHeaderCtrl(m_page.get());
        m_header->setGeometry(80, 100, 400, CSkinHeaderCtrl::kDefaultHeight);
        m_list = new ClickList(m_page.get(), 1300);
        m_list->setGeometry(80, 136, 400, 160); // five rows of 32
        m_list->SetColumns(
            {{"", 60}, {"", 40, Qt::AlignHCenter, true}, {"No.", 50}, {"Name", 230, Qt::AlignLeft}});
        m_header->SetList(m_list);
        for (int i = 0; i < 12; ++i)
            m_list->AddRow({"", "", QString::number(i + 1), QStringLiteral("Recorder %1").arg(i + 1)});
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void cleanup() { m_page.reset(); }

    void hitTestFindsCells_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first cell") << QPoint(0, 0) << 0 << 0;
        QTest::newRow("last pixel of column 0") << QPoint(59, 31) << 0 << 0;
        QTest::newRow("column 1 starts") << QPoint(60, 32) << 1 << 1;
        QTest::newRow("name column") << QPoint(150, 100) << 3 << 3;
        QTest::newRow("past the columns") << QPoint(390, 10) << 0 << -1;
        QTest::newRow("outside") << QPoint(-1, 10) << -1 << -1;
    }
    void hitTestFindsCells() {
        QFETCH(QPoint, at);
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(m_list->HitTest(at), (CSkinListCtrl::Hit{row, column}));
    }

    // A click counts where the button went down and came up on one cell; after scrolling
    // the same point of the list names a later row.
    void clicksAndScrolling() {
        QWidget* view = m_list->viewport();
        QTest::mouseClick(view, Qt::LeftButton, {}, Centre(2, 1));
        QTest::mousePress(view, Qt::LeftButton, {}, Centre(3, 1));
        QTest::mouseRelease(view, Qt::LeftButton, {}, Centre(4, 1)); // moved off: no click
        QTest::mouseClick(view, Qt::RightButton, {}, Centre(1, 3));
        QCOMPARE(m_list->clicks, (std::vector<CSkinListCtrl::Hit>{{2, 1}}));

        auto* bar = new CListCtrlVScrollbar(m_page.get());
        bar->setGeometry(480, 136, CListCtrlVScrollbar::kWidth, 160);
        bar->SetList(m_list);
        bar->show();
        QScrollBar* sb = m_list->verticalScrollBar();
        QCOMPARE(sb->maximum(), 12 * 32 - 160);
        QVERIFY(!bar->ThumbRect().isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 155)); // the track below the thumb
        QCOMPARE(sb->value(), 160);
        QCOMPARE(m_list->HitTest(QPoint(200, 0)), (CSkinListCtrl::Hit{5, 3}));
        m_list->EnsureVisible(11);
        QCOMPARE(sb->value(), sb->maximum());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(80, 159));
        QCOMPARE(m_list->clicks.back(), (CSkinListCtrl::Hit{11, 1}));

        m_list->DeleteAllRows();
        QCOMPARE(m_list->RowCount(), 0);
        QCOMPARE(sb->maximum(), 0);
        QVERIFY(bar->ThumbRect().isEmpty());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(80, 10));
        QCOMPARE(m_list->clicks.size(), size_t(2));
    }

    // Pictures sit in their cells, a row's background and text colour show in that row
    // only, and the header draws its captions over its fill.
    void drawing() {
        m_list->SetCellImage(1, 1, Square(Qt::red), QSize(20, 20));
        m_list->SetRowBackground(2, qRgb(255, 240, 200));
        m_list->SetRowTextColor(3, qRgb(0, 0, 255));
        QCOMPARE(m_list->CellImage(1, 1).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(m_list->Text(3, 3), QStringLiteral("Recorder 4"));
        const QImage shot = m_page->grab().toImage();
        const QPoint origin = m_list->viewport()->mapTo(m_page.get(), QPoint(0, 0));
        const QRect picture = QRect(origin + QPoint(70, 38), QSize(20, 20));
        QCOMPARE(Share(shot, picture, Qt::red), 1.0);
        QCOMPARE(Share(shot, picture.translated(0, 32), Qt::red), 0.0); // not in the next row
        QVERIFY(Share(shot, QRect(origin + QPoint(0, 64), QSize(400, 31)), QColor(255, 240, 200)) > 0.8);
        const QRect name(origin + QPoint(150, 96), QSize(230, 32));
        QVERIFY(Share(shot, name, Qt::blue) > 0.02);
        QCOMPARE(Share(shot, name.translated(0, 32), Qt::blue), 0.0);

        const QRect header = m_header->geometry();
        QVERIFY(Share(shot, header, QColor(42, 169, 209)) > 0.8);
        QVERIFY(Share(shot, header.adjusted(150, 0, -200, 0), Qt::white) > 0.02); // the caption "Name"
        m_list->SetColumnCaption(3, QString());
        const QImage blank = m_page->grab(header).toImage();
        QCOMPARE(Share(blank, blank.rect().adjusted(150, 0, -200, 0), Qt::white), 0.0);
    }

    void toolTipsAndOutOfRangeCells() {
        m_list->SetCellToolTip(0, 1, QStringLiteral("Cannot be reached"));
        QCOMPARE(m_list->CellToolTip(0, 1), QStringLiteral("Cannot be reached"));
        QCOMPARE(m_list->CellToolTip(0, 2), QString());
        // Cells that do not exist read empty and take nothing.
        m_list->SetText(99, 0, QStringLiteral("x"));
        m_list->SetCellImage(-1, 0, Square(Qt::red));
        QCOMPARE(m_list->Text(99, 0), QString());
        QCOMPARE(m_list->RowCount(), 12);
        QVERIFY(!m_list->CellRect(0, 9).isValid());
    }
};

QTEST_MAIN(TestSkinList)
#include "tst_skinlist.moc"

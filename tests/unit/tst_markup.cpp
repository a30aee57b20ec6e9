// The emphasis mark-up of the language files and the word splitting, as tables.
// A run or word is written "p:" (plain) or "b:" (bold), with "+" when it is glued to
// the one before (no blank between them in the text).

#include "EmphasisMarkup.h"

#include <QTest>

namespace {
// Writes each run or word as its flag letter, an optional "+", a colon and its text, so one
// QStringList compares a whole result; T needs only the emphasis, glued and text members.
template <class T> QStringList Describe(const QList<T>& items) {
    QStringList out;
    for (const T& item : items)
        out << QStringLiteral("%1%2:%3").arg(item.emphasis ? "b" : "p", item.glued ? "+" : "", item.text);
    return out;
}
} // namespace

class TestMarkup : public QObject {
    Q_OBJECT
private slots:
    void runs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("no mark-up is one plain run")
            << "Select your Language:" << QStringList{"p:Select your Language:"};
        // Empty text gives no run at all, not one empty plain run.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("emphasis inside a sentence")
            << "Then, tap <br>\"Next\"</br> to format"
            << QStringList{"p:Then, tap ", "b:\"Next\"", "p: to format"};
        // An opening tag with no closing tag makes everything after it bold, up to the end of the
        // text.
        QTest::newRow("unclosed tag makes the rest bold") << "a <br>b c" << QStringList{"p:a ", "b:b c"};
        QTest::newRow("unclosed tag keeps even a lone blank") << "a<br> " << QStringList{"p:a", "b: "};
        // A tag with nothing after it adds no empty bold run.
        QTest::newRow("tag at the very end") << "x<br>" << QStringList{"p:x"};
        QTest::newRow("stray closing tag is text") << "a </br> b" << QStringList{"p:a </br> b"};
        // The dropped blank still separates the two parts, so "B" is not marked as glued to "A".
        QTest::newRow("blank between two bold parts is dropped")
            << "<br>A</br> <br>B</br>" << QStringList{"b:A", "b:B"};
        QTest::newRow("blank bold part is dropped") << "a <br> </br>b" << QStringList{"p:a ", "p:b"};
        // Nothing stands between "a" and "b" here, so "b" is glued; in the row above, the dropped
        // blank keeps it apart.
        QTest::newRow("empty bold part") << "a<br></br>b" << QStringList{"p:a", "p+:b"};
        // ". If" follows the bold run with no blank, so it is glued; the bold run itself is not,
        // since "click " ends with a blank.
        QTest::newRow("punctuation right after bold is glued")
            << "click <br>\"Next\"</br>. If" << QStringList{"p:click ", "b:\"Next\"", "p+:. If"};
        // Without blanks, both the bold run and the plain run after it are glued to the one
        // before.
        QTest::newRow("Japanese has no blanks")
            << QString::fromUtf8("一覧から<br>\"次へ\"</br>をクリック")
            << QStringList{QString::fromUtf8("p:一覧から"), QString::fromUtf8("b+:\"次へ\""),
                           QString::fromUtf8("p+:をクリック")};
        // The first run is never glued, as nothing comes before it.
        QTest::newRow("two emphasised runs")
            << "<br>one</br> and <br>two</br>" << QStringList{"b:one", "p: and ", "b:two"};
    }
    // ParseEmphasis gives the runs and Describe turns them into the table's strings.
    void runs() {
        QFETCH(QString, text);
        QFETCH(QStringList, runs);
        QCOMPARE(Describe(ParseEmphasis(text)), runs);
    }

    void words_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("sentence") << "Then, tap <br>\"Next\"</br> to format"
                                  << QStringList{"p:Then,", "p:tap", "b:\"Next\"", "p:to", "p:format"};
        // Leading, trailing and repeated blanks yield no empty words.
        QTest::newRow("several blanks") << "  a   b " << QStringList{"p:a", "p:b"};
        QTest::newRow("bold words keep their flag")
            << "<br>two words</br> plain" << QStringList{"b:two", "b:words", "p:plain"};
        // "." is glued to the bold word before it, while "If", after a blank inside the same run,
        // is not.
        QTest::newRow("only the first word of a glued run is glued")
            << "click <br>\"Next\"</br>. If you"
            << QStringList{"p:click", "b:\"Next\"", "p+:.", "p:If", "p:you"};
        // A text made only of tags gives no word, not even an empty one.
        QTest::newRow("tags are never words") << "<br></br>" << QStringList{};
        QTest::newRow("blank between bold parts") << "<br>A</br> <br>B</br>" << QStringList{"b:A", "b:B"};
    }
    void words() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(Describe(MarkupWords(text)), words);
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestMarkup)
#include "tst_markup.moc"

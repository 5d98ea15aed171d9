// SPDX-License-Identifier: MIT
#include "kelm/analysis/Arithmetic.h"

#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(kelm::PlatformError)

class ArithmeticTest : public QObject
{
    Q_OBJECT

private slots:
    void divideChecksOperands_data();
    void divideChecksOperands();
    void toDoubleChecksRange_data();
    void toDoubleChecksRange();
    void platformErrorsRaiseTheirWords_data();
    void platformErrorsRaiseTheirWords();
};

namespace
{

// Returns the text of the ArithmeticError that f throws, or an empty string when f returns.
// Another type of exception passes through, so it is not taken for an expected message.
template <typename F> QString ErrorOf(F f)
{
    try {
        f();
    } catch (const kelm::ArithmeticError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

constexpr long double kMax = std::numeric_limits<long double>::max();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

} // namespace

void ArithmeticTest::divideChecksOperands_data()
{
    QTest::addColumn<long double>("a");
    QTest::addColumn<long double>("b");
    QTest::addColumn<QString>("error");

    QTest::newRow("ordinary") << 1.0L << 3.0L << QString();
    QTest::newRow("x by zero") << 1.0L << 0.0L << QStringLiteral("Floating point division by zero");
    // Negative zero compares equal to zero, so it counts as a zero divisor too.
    QTest::newRow("x by negative zero")
        << -2.0L << -0.0L << QStringLiteral("Floating point division by zero");
    // 0 / 0 has no quotient at all, so it is told apart from a nonzero value over zero.
    QTest::newRow("zero by zero") << 0.0L << 0.0L
                                  << QStringLiteral("Invalid floating point operation");
    QTest::newRow("infinity by infinity")
        << kInf << -kInf << QStringLiteral("Invalid floating point operation");
    // Dividing by 0.5 doubles the largest finite value, so two finite operands overflow.
    QTest::newRow("beyond the extended range")
        << kMax << 0.5L << QStringLiteral("Floating point overflow");
}

void ArithmeticTest::divideChecksOperands()
{
    QFETCH(long double, a);
    QFETCH(long double, b);
    QFETCH(QString, error);

    QCOMPARE(ErrorOf([&] { kelm::Divide(a, b); }), error);
    // ErrorOf drops the quotient, so rows without an error call Divide again for its value.
    if (error.isEmpty())
        QCOMPARE(kelm::Divide(a, b), a / b);
}

void ArithmeticTest::toDoubleChecksRange_data()
{
    QTest::addColumn<long double>("v");
    QTest::addColumn<QString>("error");

    // 1/3 loses digits on the way to double; that rounding is no error.
    QTest::newRow("nearest double") << 1.0L / 3 << QString();
    QTest::newRow("largest double")
        << static_cast<long double>(std::numeric_limits<double>::max()) << QString();
    QTest::newRow("above the double range") << 1e400L << QStringLiteral("Floating point overflow");
    QTest::newRow("below the double range") << -1e400L << QStringLiteral("Floating point overflow");
}

void ArithmeticTest::toDoubleChecksRange()
{
    QFETCH(long double, v);
    QFETCH(QString, error);

    QCOMPARE(ErrorOf([&] { kelm::ToDouble(v); }), error);
    if (error.isEmpty())
        QCOMPARE(kelm::ToDouble(v), static_cast<double>(v));
}

void ArithmeticTest::platformErrorsRaiseTheirWords_data()
{
    QTest::addColumn<kelm::PlatformError>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("arithmetic");

    using kelm::PlatformError;
    QTest::newRow("range check") << PlatformError::RangeCheck << "Range check error" << false;
    QTest::newRow("out of memory") << PlatformError::OutOfMemory << "Out of memory" << false;
    QTest::newRow("division by zero")
        << PlatformError::DivisionByZero << "Floating point division by zero" << true;
    QTest::newRow("invalid operation")
        << PlatformError::InvalidOperation << "Invalid floating point operation" << true;
    QTest::newRow("overflow") << PlatformError::Overflow << "Floating point overflow" << true;
}

void ArithmeticTest::platformErrorsRaiseTheirWords()
{
    QFETCH(kelm::PlatformError, error);
    QFETCH(QString, message);
    QFETCH(bool, arithmetic);

    QCOMPARE(QString::fromLatin1(kelm::MessageOf(error)), message);
    // The first matching handler wins, so the more specific type is caught first. The arithmetic
    // column then says which of the two handlers the row must reach.
    try {
        kelm::Raise(error);
    } catch (const kelm::ArithmeticError& e) {
        QVERIFY(arithmetic);
        QCOMPARE(QString::fromUtf8(e.what()), message);
        return;
    } catch (const std::runtime_error& e) {
        QVERIFY(!arithmetic);
        QCOMPARE(QString::fromUtf8(e.what()), message);
        return;
    }
    // Reached only if Raise returns.
    QFAIL("nothing raised");
}

QTEST_GUILESS_MAIN(ArithmeticTest)
#include "tst_arithmetic.moc"

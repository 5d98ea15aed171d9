// SPDX-License-Identifier: MIT
#include "kelm/analysis/Arithmetic.h"

#include <QTest>

#include <limits>

class ArithmeticTest : public QObject
{
    Q_OBJECT

private slots:
    void divideChecksOperands_data();
    void divideChecksOperands();
    void toDoubleChecksRange_data();
    void toDoubleChecksRange();
};

namespace
{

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
    QTest::newRow("x by negative zero")
        << -2.0L << -0.0L << QStringLiteral("Floating point division by zero");
    QTest::newRow("zero by zero") << 0.0L << 0.0L
                                  << QStringLiteral("Invalid floating point operation");
    QTest::newRow("infinity by infinity")
        << kInf << -kInf << QStringLiteral("Invalid floating point operation");
    QTest::newRow("beyond the extended range")
        << kMax << 0.5L << QStringLiteral("Floating point overflow");
}

void ArithmeticTest::divideChecksOperands()
{
    QFETCH(long double, a);
    QFETCH(long double, b);
    QFETCH(QString, error);

    QCOMPARE(ErrorOf([&] { kelm::Divide(a, b); }), error);
    if (error.isEmpty())
        QCOMPARE(kelm::Divide(a, b), a / b);
}

void ArithmeticTest::toDoubleChecksRange_data()
{
    QTest::addColumn<long double>("v");
    QTest::addColumn<QString>("error");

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

QTEST_GUILESS_MAIN(ArithmeticTest)
#include "tst_arithmetic.moc"

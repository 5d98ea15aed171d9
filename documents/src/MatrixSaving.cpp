// SPDX-License-Identifier: MIT
#include "kelm/documents/MatrixSaving.h"

#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/MatrixWriter.h"

#include <QLocale>

namespace kelm
{

namespace
{

// Converts judgement matrices to file bytes and back, and puts the reasons a matrix cannot be
// written into Russian sentences for the user. EncodeJudgements lets EncodeMatrixDocument choose
// the form of the cells and, if the writer refuses, passes the refusal to DescribeRefusal together
// with the same matrix, because the refusal holds only positions and the texts are looked up
// again. JudgementProblem puts a single value through the same writer, so its verdict follows the
// writer's rules. ReadJudgements goes the other way and either keeps the file's own cells or marks
// the pairs the file left open.
QString CharacterText(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

/// What the file can hold, for a character it cannot.
QString WhatTheFileHolds(MatrixRefusalReason reason)
{
    if (reason == MatrixRefusalReason::NotInCodePage)
        return QStringLiteral("Файл матрицы хранит только символы кодовой страницы Windows-1251: "
                              "русские и латинские буквы, цифры, знаки препинания и "
                              "некоторые знаки (№, «», —, €). Замените этот символ одним из "
                              "них или удалите его.");
    return QStringLiteral("Ключ шифрования мешает только строчным латинским буквам и знакам "
                          "`{|}~; русские буквы, заглавные латинские, цифры и прочие знаки "
                          "Windows-1251 записываются. Замените этот символ одним из них или "
                          "удалите его.");
}

/// The change that makes a character storable: a letter in the other case where that can
/// be written in its place (the key clashes with lowercase Latin letters only, and Windows-1251
/// holds some capitals of letters whose small form it lacks, not all); otherwise what the
/// file can hold.
QString Suggestion(const TJudgementMatrix& matrix, const TMatrixRefusal& refusal)
{
    const QString text = CharacterText(refusal.Character);
    const QString upper = text.toUpper();
    const QString& original =
        refusal.Item == 0 ? matrix.Goal() : matrix.Names().at(refusal.Item - 1);
    // Column counts whole characters from 1, while QString is indexed in UTF-16 units, so a
    // surrogate pair advances the index by two. With an emoji followed by "ab", column 3 gives
    // index 2, then 3, which is the "b".
    qsizetype at = 0;
    for (int column = 1; column < refusal.Column && at < original.size(); ++column)
        at += original.at(at).isHighSurrogate() ? 2 : 1;
    // Characters with no separate capital, such as digits, skip the trial. The comparison also
    // confirms that the refused character really stands at this index before anything is replaced
    // there.
    if (upper != text && original.mid(at, text.size()) == text) {
        QString goal = matrix.Goal();
        QStringList names = matrix.Names();
        QString& changed = refusal.Item == 0 ? goal : names[refusal.Item - 1];
        changed.replace(at, text.size(), upper);
        // The texts' places depend on the order alone: equal judgements stand for the cells,
        // so that a cell's own refusal cannot hide the text's.
        const size_t n = size_t(matrix.Order());
        const auto encoded = EncodeMatrix(TReal2DArray(n, std::vector<double>(n, 1.0)), goal, names,
                                          QLatin1Char('.'));
        const auto* again = std::get_if<TMatrixRefusal>(&encoded);
        // A refusal at another place concerns some other character, so the capital still counts as
        // a help. Only a refusal at the same line and column shows that the capital fails too, and
        // then the general advice is given.
        const bool helps = !again || again->Line != refusal.Line || again->Column != refusal.Column;
        if (helps)
            return QStringLiteral("Напишите эту букву заглавной: «%1».").arg(upper);
    }
    return WhatTheFileHolds(refusal.Reason);
}

QString CellName(const TMatrixRefusal& refusal)
{
    return QStringLiteral("Суждение (%1, %2)").arg(refusal.Row).arg(refusal.Column);
}

} // namespace

// The second member of the result is the zero-based index of the name to correct. It is -1 for the
// goal, since Item 0 less one gives -1, and also for refusals about cells or the whole matrix, so
// -1 alone does not tell these apart.
TSaveRefusal DescribeRefusal(const TJudgementMatrix& matrix, const TMatrixRefusal& refusal)
{
    const int item = refusal.Item - 1;
    const QString text = refusal.Item == 0 ? matrix.Goal() : matrix.Names().value(item);
    const QString what = refusal.Item == 0
                             ? QStringLiteral("Цель «%1»").arg(text)
                             : QStringLiteral("Название O.%1 «%2»").arg(refusal.Item).arg(text);
    const QString character = CharacterText(refusal.Character);
    // Shared by the reasons that blame one character of a text. Being a lambda, it runs
    // Suggestion, which may encode the matrix again, only for those reasons.
    const auto named = [&](const QString& why) {
        return TSaveRefusal{
            QStringLiteral("%1 нельзя записать в файл матрицы: символ «%2» (позиция %3) %4 %5")
                .arg(what, character)
                .arg(refusal.Column)
                .arg(why, Suggestion(matrix, refusal)),
            item};
    };
    switch (refusal.Reason) {
    case MatrixRefusalReason::NoAlignment:
        return named(QStringLiteral("ключ шифрования превращает в NUL, CR или LF при любом "
                                    "выравнивании строки, и файл не прочитался бы так, как "
                                    "записан."));
    case MatrixRefusalReason::NotInCodePage:
        return named(QStringLiteral("не входит в кодовую страницу Windows-1251."));
    case MatrixRefusalReason::LineBreak:
        return named(QStringLiteral("разорвал бы строку файла."));
    case MatrixRefusalReason::LineTooLong:
        return {QStringLiteral("%1 длиннее строки, которую читает программа (4096 байт). "
                               "Сократите его.")
                    .arg(what),
                item};
    case MatrixRefusalReason::NotReciprocal:
        return {CellName(refusal) + QStringLiteral(" и его пара не взаимно обратны."), -1};
    case MatrixRefusalReason::NotAJudgement:
        return {CellName(refusal) + QStringLiteral(" - не суждение: нужно число не меньше 1 "
                                                   "или 1/k с 1 < k < 10, на диагонали 1."),
                -1};
    case MatrixRefusalReason::CannotHold:
        return {CellName(refusal) + QStringLiteral(" не помещается в пять знаков поля."), -1};
    case MatrixRefusalReason::FieldClash:
        return {
            CellName(refusal) +
                QStringLiteral(" нельзя записать с десятичным разделителем «%1».").arg(character),
            -1};
    case MatrixRefusalReason::OrderTooLarge:
        return {QStringLiteral("Порядок %1 слишком велик для строки файла.").arg(matrix.Order()),
                -1};
    case MatrixRefusalReason::Shape:
        // Leaves the switch for the general message below, which needs nothing but the order.
        break;
    }
    return {
        QStringLiteral("Матрица порядка %1 не записывается: неверная форма.").arg(matrix.Order()),
        -1};
}

std::optional<QString> JudgementProblem(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with zero and negatives. The upper bound also stops infinity, before the reciprocal is taken
    // below.
    if (!(value > 0) || value > 1e300)
        return QStringLiteral("суждение должно быть положительным числом");
    // The writer's own rules decide, on the smallest matrix that holds the judgement.
    const auto encoded = EncodeMatrix({{1, value}, {1 / value, 1}}, QString(),
                                      {QString(), QString()}, QLatin1Char('.'));
    const auto* refusal = std::get_if<TMatrixRefusal>(&encoded);
    if (!refusal)
        return std::nullopt;
    if (refusal->Reason == MatrixRefusalReason::CannotHold)
        return QStringLiteral("число не помещается в пять знаков поля файла");
    // A value of 1/5 is stored as 0.5, but 1/12 would become 1.2 and be read back as the judgement
    // 1.2. The small tolerance keeps a tenth in this branch even when rounding puts its reciprocal
    // slightly under 10.
    if (value < 1 && 1 / value >= 10 - 1e-9)
        return QStringLiteral("файл хранит дроби 1/k только с 1 < k < 10: поле записывает дробь "
                              "как k/10, а поле от 1 и выше читается как само суждение");
    return QStringLiteral("в файл записываются числа не меньше 1 и дроби 1/k с 1 < k < 10");
}

// Missing judgements are tested first, so a matrix that has them is encoded from its values even
// if it also keeps fields.
std::variant<QByteArray, TMatrixRefusal> EncodeMatrixDocument(const TJudgementMatrix& matrix,
                                                              const TNumberStyle& style)
{
    // Missing judgements are written as "?", the others canonical.
    if (matrix.HasMissing())
        return EncodeMatrix(matrix.WithMissing(), matrix.Goal(), matrix.Names(), style.Separator,
                            true);
    // Cells kept as the file had them are written so; without any, the judgements canonical.
    return matrix.KeepsFields()
               ? EncodeMatrixFields(matrix.Fields(), matrix.Goal(), matrix.Names(), style.Separator)
               : EncodeMatrix(matrix.Matrix(), matrix.Goal(), matrix.Names(), style.Separator);
}

std::variant<QByteArray, TSaveRefusal> EncodeJudgements(const TJudgementMatrix& matrix,
                                                        const TNumberStyle& style)
{
    auto encoded = EncodeMatrixDocument(matrix, style);
    if (const auto* refusal = std::get_if<TMatrixRefusal>(&encoded))
        return DescribeRefusal(matrix, *refusal);
    return std::get<QByteArray>(std::move(encoded));
}

TJudgementMatrix ReadJudgements(const QString& path, const TNumberStyle& style)
{
    TMatrixFile file = ReadMatrixFile(path, style.SeparatorByte(), true);
    // Checked before the order is used to build a matrix or to index the mask.
    if (file.Order < 1)
        throw std::runtime_error("Matrix order must be at least 1");
    // Copied now because RawMatrix is next handed to the completion and later moved into the
    // matrix, while KeepFields at the end needs the cells as they were read.
    TReal2DArray fields = file.RawMatrix;
    const TJudgementMask known = CompleteIncompleteMatrix(file.RawMatrix, file.Order);
    if (HasMissing(known)) {
        // Missing judgements: the pairs left empty, the others canonical.
        TJudgementMatrix matrix(file.RawMatrix, file.Order, file.Goal, file.Names);
        // Only pairs above the diagonal are visited, so each open pair is marked once: for order 3
        // these are (0,1), (0,2) and (1,2).
        for (int i = 0; i < file.Order; ++i)
            for (int j = i + 1; j < file.Order; ++j)
                if (!known[size_t(i)][size_t(j)]) {
                    // Replaces whatever value the pair holds after completion with a neutral 1
                    // before it is marked missing. SetMissing can refuse, and its reason then ends
                    // the reading as an exception.
                    matrix.SetJudgement(i, j, 1);
                    if (const auto problem = matrix.SetMissing(i, j))
                        throw std::runtime_error(problem->toStdString());
                }
        return matrix;
    }
    TJudgementMatrix matrix(std::move(file.RawMatrix), file.Order, file.Goal, file.Names);
    matrix.KeepFields(std::move(fields));
    return matrix;
}

} // namespace kelm

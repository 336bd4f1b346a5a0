#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace ormic::testing {

struct Finished {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs the built ormic-arena in `folder` and waits for it.
inline Finished RunArena(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ORMIC_ARENA), arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Starts the built ormic-arena in `folder` without waiting for it.
inline void StartArena(QProcess &process, const QStringList &arguments, const QString &folder)
{
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ORMIC_ARENA), arguments);
    QVERIFY(process.waitForStarted());
}

// Runs shell lines (a block of the README) with bash -e in `folder`, the
// built ormic-arena first on the PATH, as a user who installed it would.
inline Finished RunShell(const QString &lines, const QString &folder)
{
    QProcess shell;
    shell.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QFileInfo(QStringLiteral(ORMIC_ARENA)).absolutePath() + ":" + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.start("bash", {"-e", "-c", lines});
    shell.waitForFinished(-1);
    return {shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1, shell.readAllStandardOutput(),
            shell.readAllStandardError()};
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

inline QString Example(const QString &name)
{
    return QStringLiteral(ORMIC_SOURCE_DIR "/examples/") + name;
}

// Every entry of the folder, hidden ones and folders too, so that a file or
// a staging folder left behind shows.
inline QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace ormic::testing

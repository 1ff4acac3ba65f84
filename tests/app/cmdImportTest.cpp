#include "CommandRun.h"
#include "app/Commands.h"
#include "data/ClientDatabaseSchema.h"
#include "data/IdentitySequences.h"
#include "data/SamplePractice.h"
#include "support/PostgresTestServer.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

CommandRun run(CommandHandler handler, const QStringList& args) {
    return runCommand(handler, args);
}

std::string text(const CommandRun& r) {
    return QString(r.out + QStringLiteral("\n--- stderr ---\n") + r.err).toStdString();
}

QByteArray digest(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

SamplePracticeOptions sample(int clients) {
    SamplePracticeOptions o;
    o.clients = clients;
    o.seed = 7;
    o.referenceDate = QDate(2024, 6, 1);
    return o;
}

// A connection by hand to a file or a server database, closed at the end
// of the scope.
class Connection {
public:
    explicit Connection(const QString& location) {
        static int counter = 0;
        m_name = QStringLiteral("import_test_%1").arg(++counter);
        if (location.startsWith(QLatin1String("postgresql://"))) {
            const QUrl url(location);
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
            m_db.setHostName(url.host());
            m_db.setPort(url.port());
            m_db.setUserName(url.userName());
            m_db.setDatabaseName(url.path().mid(1));
        } else {
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            m_db.setDatabaseName(location);
        }
        EXPECT_TRUE(m_db.open()) << m_db.lastError().text().toStdString();
    }
    ~Connection() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }
    void exec(const QString& sql) {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in "
                                 << sql.toStdString();
    }
    QVariant value(const QString& sql) {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << "no value from " << sql.toStdString() << ": "
                          << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }
    // Every row of the table in a stable order, each value with its type.
    QStringList dump(const QString& table) {
        const QStringList columns = ClientDatabaseSchema::columnNames(table);
        QStringList order;
        for (int i = 1; i <= columns.size(); ++i)
            order << QString::number(i);
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(columns.join(u','), table, order.join(u','))))
            << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant v = q.value(i);
                values << (v.isNull()
                               ? QStringLiteral("NULL")
                               : QString::fromLatin1(v.metaType().name()) + u':' + v.toString());
            }
            rows << values.join(u'|');
        }
        return rows;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

class ImportCommandTest : public ::testing::Test {
protected:
    // A database with the schema and rows written by hand.
    QString handMadeSource(const QStringList& statements) {
        const QString path = env.path(QStringLiteral("source/Data.qmd"));
        Connection source(path);
        ClientDatabaseSchema::create(source.db());
        for (const QString& sql : statements)
            source.exec(sql);
        return path;
    }
    QStringList filesIn(const QString& folder) {
        return QDir(env.path(folder)).entryList(QDir::Files | QDir::Hidden);
    }
    void expectSameTables(const QString& a, const QString& b) {
        Connection left(a);
        Connection right(b);
        for (const QString& table : ClientDatabaseSchema::tableNames()) {
            const QStringList l = left.dump(table);
            EXPECT_EQ(l, right.dump(table)) << table.toStdString();
        }
    }

    TestEnvironment env;
};

TEST_F(ImportCommandTest, RoundTripThroughTheServerKeepsEveryTableAndTheSource) {
    QM_REQUIRE_POSTGRES(server);
    const QString original = env.path(QStringLiteral("a/Data.qmd"));
    SamplePractice::write(original, sample(25));
    {
        // Text that a literal could get wrong on its way to the server.
        Connection db(original);
        QSqlQuery q(db.db());
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO ContactsNotes (ContactNum, Notes) "
                                             "VALUES (99999, ?)")));
        q.addBindValue(QStringLiteral("C:\\new\\table 'x' \\' \\\\ E'y'\nline two\r\n\u00e9\t$$"));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    const QByteArray before = digest(original);
    QString error;
    const auto uri = server->createDatabase(QStringLiteral("roundtrip"), &error);
    ASSERT_TRUE(uri) << error.toStdString();

    const CommandRun up = run(runImportCommand, {original, *uri});
    ASSERT_EQ(up.status, 0) << text(up);
    EXPECT_TRUE(up.out.contains(QStringLiteral("Categories: ")));
    EXPECT_TRUE(up.err.isEmpty()) << text(up);
    const QString back = env.path(QStringLiteral("b/Data.qmd"));
    const CommandRun down = run(runImportCommand, {*uri, back});
    ASSERT_EQ(down.status, 0) << text(down);
    EXPECT_EQ(up.out.section(u'\n', 0, -3), down.out.section(u'\n', 0, -3))
        << "the same rows per table both ways";

    expectSameTables(original, back);
    EXPECT_EQ(digest(original), before);
    EXPECT_EQ(filesIn(QStringLiteral("a")), QStringList{QStringLiteral("Data.qmd")});

    // On the server, a row added without its key gets one past the copied ones.
    Connection copy(*uri);
    const qlonglong highest =
        copy.value(QStringLiteral("SELECT MAX(ScheduleID) FROM Schedule")).toLongLong();
    ASSERT_GT(highest, 0);
    EXPECT_EQ(copy.value(QStringLiteral("INSERT INTO Schedule (scheduleName) VALUES ('new') "
                                        "RETURNING ScheduleID"))
                  .toLongLong(),
              highest + 1);
}

TEST_F(ImportCommandTest, ValuesAreBroughtToTheConventionsAndBadRowsRefused) {
    const QString source = handMadeSource({
        // Yes/No as a host might hold it; dates in other spellings; money as text.
        QStringLiteral("INSERT INTO Schedule (ScheduleID, scheduleName, Closed, Notified, DueDate, "
                       "CalendarDate, Amount) VALUES (300, 'GST', 'True', -1, "
                       "'2024-03-05T10:30:00', '14:30:00', '12.50')"),
        QStringLiteral("INSERT INTO Schedule (ScheduleID, scheduleName, Closed, DueDate) "
                       "VALUES (301, 'Payroll', 'No', 'next week')"),
        QStringLiteral("INSERT INTO Schedule (ScheduleID, scheduleName, Closed, DueDate) "
                       "VALUES (302, 'WSIB', 'maybe', '2024-04-30')"),
        QStringLiteral("INSERT INTO Schedule (ScheduleID, scheduleName, ClientNum, DueDate) "
                       "VALUES (303, 'HST', 'twelve', '')"),
        QStringLiteral("INSERT INTO Schedule (ScheduleID, scheduleName, Amount) "
                       "VALUES (304, 'Corp', '$5')"),
        QStringLiteral("INSERT INTO Categories (CategoryID, CategoryName) VALUES (1, 'Main')"),
    });
    const QByteArray before = digest(source);
    const QString target = env.path(QStringLiteral("copy/Data.qmd"));

    const CommandRun r = run(runImportCommand, {source, target});
    EXPECT_EQ(r.status, 3) << text(r);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Schedule: 1 rows copied\n"))) << text(r);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Categories: 1 rows copied\n"))) << text(r);
    for (const char* refusal :
         {"Refused Schedule (ScheduleID 301): DueDate 'next week' is not a date",
          "Refused Schedule (ScheduleID 302): Closed 'maybe' is not a Yes/No value",
          "Refused Schedule (ScheduleID 303): ClientNum 'twelve' is not a whole number",
          "Refused Schedule (ScheduleID 304): Amount '$5' is not a number"}) {
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(refusal))) << refusal << "\n" << text(r);
    }
    EXPECT_EQ(digest(source), before);
    EXPECT_EQ(filesIn(QStringLiteral("source")), QStringList{QStringLiteral("Data.qmd")});

    Connection copy(target);
    QSqlQuery q(copy.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Closed, Notified, DueDate, CalendarDate, Amount, "
                                      "typeof(Amount) FROM Schedule")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), QVariant(qlonglong(1)));
    EXPECT_EQ(q.value(1), QVariant(qlonglong(1)));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2024-03-05 10:30:00"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("1899-12-30 14:30:00"));
    EXPECT_EQ(q.value(4).toDouble(), 12.5);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("real"));
    EXPECT_FALSE(q.next());
}

TEST_F(ImportCommandTest, ADestinationThatIsNotNewIsRefusedAndLeftAlone) {
    const QString source = handMadeSource(
        {QStringLiteral("INSERT INTO Categories (CategoryID, CategoryName) VALUES (1, 'Main')")});
    const QString existing = env.path(QStringLiteral("other/Data.qmd"));
    writeTestFile(existing, "not yours");
    const CommandRun onFile = run(runImportCommand, {source, existing});
    EXPECT_EQ(onFile.status, 1) << text(onFile);
    EXPECT_TRUE(onFile.err.contains(QStringLiteral("already exists"))) << text(onFile);
    EXPECT_EQ(readTestFile(existing), QByteArray("not yours"));

    QM_REQUIRE_POSTGRES(server);
    QString error;
    const auto uri = server->createDatabase(QStringLiteral("occupied"), &error);
    ASSERT_TRUE(uri) << error.toStdString();
    {
        Connection occupied(*uri);
        occupied.exec(QStringLiteral("CREATE TABLE Categories (CategoryID INTEGER)"));
        occupied.exec(QStringLiteral("INSERT INTO Categories VALUES (42)"));
    }
    const CommandRun onServer = run(runImportCommand, {source, *uri});
    EXPECT_EQ(onServer.status, 1) << text(onServer);
    EXPECT_TRUE(onServer.err.contains(QStringLiteral("already holds client tables (Categories)")))
        << text(onServer);
    Connection occupied(*uri);
    EXPECT_EQ(occupied
                  .value(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = "
                                        "'public'"))
                  .toInt(),
              1);
    EXPECT_EQ(occupied.value(QStringLiteral("SELECT CategoryID FROM Categories")).toInt(), 42);
}

// The source's last table cannot be read (its pages are damaged): the
// tables copied before it must not stay in the destination.
TEST_F(ImportCommandTest, AFailureHalfWayLeavesNoDestination) {
    const QString source = handMadeSource({
        QStringLiteral("INSERT INTO Categories (CategoryID, CategoryName) VALUES (1, 'Main')"),
        QStringLiteral("INSERT INTO PersonalTaxInfo (PersonalTaxInfoID) VALUES (1)"),
    });
    {
        Connection db(source);
        const qint64 page = db.value(QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 root = db.value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                    "name = 'PersonalTaxInfo'"))
                                .toLongLong();
        db.db().close();
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((root - 1) * page));
        ASSERT_EQ(file.write(QByteArray(int(page), char(0xff))), page);
    }
    ASSERT_EQ(ClientDatabaseSchema::tableNames().last(), QStringLiteral("PersonalTaxInfo"));
    const QString target = env.path(QStringLiteral("copy/Data.qmd"));
    const CommandRun toFile = run(runImportCommand, {source, target});
    EXPECT_EQ(toFile.status, 1) << text(toFile);
    EXPECT_TRUE(toFile.err.contains(QStringLiteral("PersonalTaxInfo"))) << text(toFile);
    EXPECT_TRUE(filesIn(QStringLiteral("copy")).isEmpty())
        << filesIn("copy").join(u' ').toStdString();

    QM_REQUIRE_POSTGRES(server);
    QString error;
    const auto uri = server->createDatabase(QStringLiteral("halfway"), &error);
    ASSERT_TRUE(uri) << error.toStdString();
    const CommandRun toServer = run(runImportCommand, {source, *uri});
    EXPECT_EQ(toServer.status, 1) << text(toServer);
    Connection copy(*uri);
    EXPECT_EQ(copy.value(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = "
                                        "'public'"))
                  .toInt(),
              0);
}

TEST_F(ImportCommandTest, BadLocationsAreNamedAndNothingIsMade) {
    const QString source = handMadeSource({});
    const QString target = env.path(QStringLiteral("copy/Data.qmd"));
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{source}, 2, "Usage: quillmere-pad import SOURCE DEST"},
        {{source, target, QStringLiteral("third")}, 2, "Usage: quillmere-pad import SOURCE DEST"},
        {{source, QStringLiteral("postgresql://clerk:secret@127.0.0.1/practice")},
         1,
         "holds a password"},
        {{source, QStringLiteral("mysql://clerk@127.0.0.1/practice")}, 1, "unknown kind of server"},
        {{source, QStringLiteral("postgresql://clerk@127.0.0.1:1/practice")},
         1,
         "cannot be reached"},
        {{env.path(QStringLiteral("missing/Data.qmd")), target}, 1, "does not exist"},
    };
    for (const auto& c : cases) {
        const CommandRun r = run(runImportCommand, c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString() << "\n" << text(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.message << "\n" << text(r);
        EXPECT_FALSE(r.err.contains(QStringLiteral("secret"))) << text(r);
    }
    EXPECT_TRUE(filesIn(QStringLiteral("copy")).isEmpty());

    QM_REQUIRE_POSTGRES(server);
    QString error;
    const auto empty = server->createDatabase(QStringLiteral("nothing"), &error);
    ASSERT_TRUE(empty) << error.toStdString();
    const CommandRun fromEmpty = run(runImportCommand, {*empty, target});
    EXPECT_EQ(fromEmpty.status, 1) << text(fromEmpty);
    EXPECT_TRUE(fromEmpty.err.contains(QStringLiteral("is not a client database")))
        << text(fromEmpty);
    const CommandRun noDatabase =
        run(runImportCommand, {source, server->uri(QStringLiteral("no_such_database"))});
    EXPECT_EQ(noDatabase.status, 1) << text(noDatabase);
    EXPECT_TRUE(noDatabase.err.contains(QStringLiteral("There is no database no_such_database")))
        << text(noDatabase);
    EXPECT_TRUE(filesIn(QStringLiteral("copy")).isEmpty());
}

TEST(SampleDbCommandTest, WritesTheSampleOntoAnEmptyServerDatabaseOnce) {
    QM_REQUIRE_POSTGRES(server);
    TestEnvironment env;
    QString error;
    const auto uri = server->createDatabase(QStringLiteral("sample"), &error);
    ASSERT_TRUE(uri) << error.toStdString();
    const QStringList options = {QStringLiteral("--clients"), QStringLiteral("15"),
                                 QStringLiteral("--seed"),    QStringLiteral("7"),
                                 QStringLiteral("--date"),    QStringLiteral("2024-06-01")};
    const CommandRun written = run(runSampleDbCommand, QStringList{*uri} + options);
    ASSERT_EQ(written.status, 0) << text(written);
    EXPECT_TRUE(written.out.contains(QStringLiteral("15 business clients"))) << text(written);

    const CommandRun again = run(runSampleDbCommand, QStringList{*uri} + options);
    EXPECT_EQ(again.status, 1) << text(again);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already holds client tables"))) << text(again);

    // The same practice as the one written into a file, row for row.
    const QString direct = env.path(QStringLiteral("direct/Data.qmd"));
    SamplePractice::write(direct, sample(15));
    const QString fetched = env.path(QStringLiteral("fetched/Data.qmd"));
    const CommandRun down = run(runImportCommand, {*uri, fetched});
    ASSERT_EQ(down.status, 0) << text(down);
    Connection a(direct);
    Connection b(fetched);
    for (const QString& table : ClientDatabaseSchema::tableNames())
        EXPECT_EQ(a.dump(table), b.dump(table)) << table.toStdString();
}

// Keys a server numbers itself, serial or identity, continue past rows
// written with their own keys; an empty table starts at 1.
TEST(IdentitySequencesTest, NextKeysFollowTheWrittenRows) {
    QM_REQUIRE_POSTGRES(server);
    QString error;
    const auto uri = server->createDatabase(QStringLiteral("sequences"), &error);
    ASSERT_TRUE(uri) << error.toStdString();
    Connection db(*uri);
    db.exec(QStringLiteral("CREATE TABLE Serials (SerialID serial PRIMARY KEY, Name text)"));
    db.exec(QStringLiteral("CREATE TABLE Identities (IdentityID bigint GENERATED BY DEFAULT AS "
                           "IDENTITY PRIMARY KEY, Name text)"));
    db.exec(QStringLiteral("CREATE TABLE Untouched (UntouchedID serial PRIMARY KEY, Name text)"));
    db.exec(QStringLiteral("INSERT INTO Serials VALUES (7, 'a'), (41, 'b')"));
    db.exec(QStringLiteral("INSERT INTO Identities VALUES (1000, 'c')"));
    ASSERT_TRUE(IdentitySequences::advancePastRows(db.db(), &error)) << error.toStdString();
    EXPECT_EQ(db.value(QStringLiteral("INSERT INTO Serials (Name) VALUES ('n') RETURNING SerialID"))
                  .toInt(),
              42);
    EXPECT_EQ(db.value(QStringLiteral("INSERT INTO Identities (Name) VALUES ('n') RETURNING "
                                      "IdentityID"))
                  .toInt(),
              1001);
    EXPECT_EQ(db.value(QStringLiteral("INSERT INTO Untouched (Name) VALUES ('n') RETURNING "
                                      "UntouchedID"))
                  .toInt(),
              1);
}

} // namespace

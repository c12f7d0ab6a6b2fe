/*
 * Checks name resolution against small table listings, the split of unlisted names, and identifier
 * quoting. Resolved flattens each result to one string ("schema|name", a bare name when no schema
 * is kept, or "none"), so each case is a single comparison.
 */
#include "merivan/platform/engine/odbc/odbc_table_name.h"

#include <gtest/gtest.h>

namespace merivan::engine::odbc {
namespace {

std::string Resolved(const std::string& name, const std::vector<TableEntry>& tables) {
  const auto t = ResolveTableName(name, tables);
  return t ? (t->schema.empty() ? t->name : t->schema + "|" + t->name) : "none";
}

TEST(TableName, ExactThenCaseThenWithoutExtension) {
  const std::vector<TableEntry> tables = {{"", "Adresati"}, {"", "adresati.db"}, {"", "Lidé"},
                                          {"", "data"},     {"", "DATA.TXT"},    {"", "x.dbf"}};
  // "ADRESATI.DB" case-folds to the listed "adresati.db" before its stripped form is tried, and
  // "data.txt" finds "DATA.TXT" the same way. "Data.Dbf" matches "data" only after stripping. "x"
  // finds nothing because listed names are never stripped. "data.db.txt" loses only one suffix.
  const struct {
    const char* requested;
    const char* found;
  } cases[] = {
      {"adresati.db", "adresati.db"}, {"ADRESATI.DB", "adresati.db"}, {"Adresati", "Adresati"},
      {"adresati", "Adresati"},       {"LIDÉ", "Lidé"},               {"lidé.DB", "Lidé"},
      {"data.txt", "DATA.TXT"},       {"Data.Dbf", "data"},           {"x.dbf", "x.dbf"},
      {"x", "none"},                  {"data.db.txt", "none"},        {"", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolved(c.requested, tables), c.found) << c.requested;
}

TEST(TableName, Schemas) {
  const std::vector<TableEntry> tables = {{"public", "adresati"}, {"archiv", "adresati"}, {"archiv", "Staré"},
                                          {"public", "only"}};
  EXPECT_EQ(Resolved("archiv.adresati", tables), "archiv|adresati");
  // The suffix is stripped first, then "ARCHIV.adresati" matches its schema and name
  // case-insensitively.
  EXPECT_EQ(Resolved("ARCHIV.adresati.db", tables), "archiv|adresati");
  EXPECT_EQ(Resolved("archiv.staré", tables), "archiv|Staré");
  // Staré is listed in archiv only, so a bare, case-folded request keeps that schema.
  EXPECT_EQ(Resolved("staré", tables), "archiv|Staré");
  EXPECT_EQ(Resolved("only", tables), "public|only");
  // In several schemas: left to the database's search order.
  EXPECT_EQ(Resolved("adresati", tables), "adresati");
  // An unknown qualifier does not fall back to the bare name: the whole text is compared with the
  // listed names instead.
  EXPECT_EQ(Resolved("nowhere.adresati", tables), "none");
}

// MariaDB lists its database as the catalog, SQLite neither.
TEST(TableName, Catalogs) {
  const std::vector<TableEntry> tables = {{"", "typy", "adresy"}, {"", "jine", "adresy"}};
  // The catalog comes back in the schema field, since that is what qualifies the name in a query.
  EXPECT_EQ(Resolved("adresy.typy", tables), "adresy|typy");
  EXPECT_EQ(Resolved("ADRESY.Typy.db", tables), "adresy|typy");
  // The bare match carries the table's empty schema, not its catalog, so it stays unqualified.
  EXPECT_EQ(Resolved("typy", tables), "typy");
  EXPECT_EQ(Resolved("jinde.typy", tables), "none");
}

TEST(TableName, AsWritten) {
  const struct {
    const char* requested;
    const char* schema;
    const char* name;
  } cases[] = {
      {"main.adresati", "main", "adresati"}, {"main.adresati.db", "main", "adresati"},
      {"chybí", "", "chybí"},               {"a.b.c", "a", "b.c"},
      {".x", "", ".x"},                     {"x.", "", "x."},
  };
  // The split happens at the first dot only, after the suffix is stripped. "a.b.c" gives schema
  // "a" and name "b.c", while a dot at either end leaves the name whole.
  for (const auto& c : cases) {
    const TableEntry t = TableAsWritten(c.requested);
    EXPECT_EQ(t.schema, c.schema) << c.requested;
    EXPECT_EQ(t.name, c.name) << c.requested;
  }
}

TEST(TableName, Quoting) {
  EXPECT_EQ(QuoteIdentifier("adresati", "\""), "\"adresati\"");
  EXPECT_EQ(QuoteIdentifier("a\"b", "\""), "\"a\"\"b\"");
  EXPECT_EQ(QuoteIdentifier("a`b", "`"), "`a``b`");
  // ODBC reports a single space when identifiers cannot be quoted, so the name is left as it is.
  EXPECT_EQ(QuoteIdentifier("plain", " "), "plain");
  EXPECT_EQ(QuoteIdentifier("plain", ""), "plain");
  EXPECT_EQ(QualifiedName({"archiv", "Staré"}, "\""), "\"archiv\".\"Staré\"");
  EXPECT_EQ(QualifiedName({"", "t"}, "\""), "\"t\"");
}

}  // namespace
}  // namespace merivan::engine::odbc

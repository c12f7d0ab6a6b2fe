/*
 * Maps a requested table name onto the tables a data source lists, and renders the chosen table
 * for a query. ResolveTableName tries each form from NameForms, first exactly and then
 * case-folded, through Match, and stops at the first hit. When nothing listed matches,
 * TableAsWritten splits the request itself. QuoteIdentifier and QualifiedName then build the FROM
 * text.
 */
#include "merivan/platform/engine/odbc/odbc_table_name.h"

#include <unicode/unistr.h>

namespace merivan::engine::odbc {

namespace {

// Uses Unicode case folding through ICU, so "LIDÉ" and "Lidé" compare equal where lowering only
// ASCII letters would not.
std::string Folded(const std::string& utf8) {
  std::string out;
  icu::UnicodeString::fromUTF8(utf8).foldCase().toUTF8String(out);
  return out;
}

bool EndsWithIgnoringCase(const std::string& s, const std::string& suffix) {
  // A name no longer than the suffix is kept whole, so ".db" alone is never stripped to an empty
  // name. Only ASCII letters are lowered, so `suffix` must be given in lower case.
  if (s.size() <= suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

std::vector<std::string> NameForms(const std::string& requested) {
  std::vector<std::string> forms = {requested};
  // The three suffixes end in different letters, so at most one matches, and the stripped form,
  // when there is one, is the last.
  for (const char* ext : {".db", ".dbf", ".txt"}) {
    if (EndsWithIgnoringCase(requested, ext)) forms.push_back(requested.substr(0, requested.size() - std::string(ext).size()));
  }
  return forms;
}

std::optional<TableEntry> Match(const std::string& form, const std::vector<TableEntry>& tables, bool ignoreCase) {
  const auto same = [ignoreCase](const std::string& a, const std::string& b) {
    return ignoreCase ? Folded(a) == Folded(b) : a == b;
  };
  for (const TableEntry& t : tables) {
    // Qualified matches are tried before bare ones. A catalog comes back in the schema field,
    // because that is what qualifies the name in a query.
    for (const std::string* qualifier : {&t.schema, &t.catalog}) {
      if (!qualifier->empty() && same(*qualifier + "." + t.name, form)) return TableEntry{*qualifier, t.name, ""};
    }
  }
  std::optional<TableEntry> found;
  for (const TableEntry& t : tables) {
    if (!same(t.name, form)) continue;
    // A second listing in another schema drops the schema. For example, "adresati" listed in both
    // public and archiv comes back bare.
    if (found && found->schema != t.schema) return TableEntry{"", found->name, ""};
    if (!found) found = TableEntry{t.schema, t.name, ""};
  }
  return found;
}

}  // namespace

std::optional<TableEntry> ResolveTableName(const std::string& requested, const std::vector<TableEntry>& tables) {
  for (const std::string& form : NameForms(requested)) {
    for (const bool ignoreCase : {false, true}) {
      if (auto t = Match(form, tables, ignoreCase)) return t;
    }
  }
  return std::nullopt;
}

TableEntry TableAsWritten(const std::string& requested) {
  const std::string name = NameForms(requested).back();
  const size_t dot = name.find('.');
  // A dot at either end qualifies nothing, so ".x" and "x." stay whole names.
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return TableEntry{"", name, ""};
  return TableEntry{name.substr(0, dot), name.substr(dot + 1), ""};
}

std::string QuoteIdentifier(const std::string& identifier, const std::string& quote) {
  if (quote.empty() || quote == " ") return identifier;
  std::string out = quote;
  for (size_t i = 0; i < identifier.size();) {
    // Compares against the whole quote string, so a quote of several characters is doubled as a
    // unit. For example, a"b with " gives "a""b".
    if (identifier.compare(i, quote.size(), quote) == 0) {
      out += quote + quote;
      i += quote.size();
    } else {
      out += identifier[i++];
    }
  }
  return out + quote;
}

std::string QualifiedName(const TableEntry& table, const std::string& quote) {
  const std::string name = QuoteIdentifier(table.name, quote);
  return table.schema.empty() ? name : QuoteIdentifier(table.schema, quote) + "." + name;
}

}  // namespace merivan::engine::odbc

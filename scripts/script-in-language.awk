# An automation script as it reads in another language: each
# "expect-text TARGET TEXT" whose TEXT the catalog translates expects the
# translation, and each screenshot path under docs/screenshots/ goes to
# docs/screenshots/<lang>/ instead.
#   awk -v po=po/en.po -v lang=en -f scripts/script-in-language.awk SCRIPT > OUT
BEGIN {
  while ((getline line < po) > 0) {
    if (line ~ /^msgid "/) id = substr(line, 8, length(line) - 8)
    else if (line ~ /^msgstr "/) {
      str = substr(line, 9, length(line) - 9)
      if (id != "" && str != "") tr[id] = str
    }
  }
}
/^expect-text / {
  split($0, f, " ")
  head = "expect-text " f[2] " "
  text = substr($0, length(head) + 1)
  if (text in tr) { print head tr[text]; next }
}
/^screenshot docs\/screenshots\// && lang != "" {
  sub(/^screenshot docs\/screenshots\//, "screenshot docs/screenshots/" lang "/")
}
{ print }

# Read by ctest before it runs the tests (TEST_INCLUDE_FILES): the locale every
# test starts from, the one the golden files were made in.
set(ENV{LC_ALL} C)
set(ENV{LANG} C)
unset(ENV{LANGUAGE})

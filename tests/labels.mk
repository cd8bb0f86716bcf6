# The labels of the tests that need more than the build: the real window and sound under Xvfb
# ("window", tests/sdl) and valgrind ("memcheck", tests/shell). The fast suite leaves them out:
# `make check` and the package's build; `make window-test` runs them. A ctest label regex.
SLOW_LABELS = window|memcheck

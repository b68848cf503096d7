# Every target does its own set-up on a fresh Debian machine.
PRESETS := native win64 win32

.PHONY: all deps build test stress run bench format clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@for p in $(PRESETS); do \
	    [ -f build/$$p/CMakeCache.txt ] || cmake --preset $$p >/dev/null || exit 1; \
	    cmake --build --preset $$p || exit 1; \
	done

test: build
	ctest --preset native
	ctest --preset win64

# The e2e suite several times, the last with every core busy; RUNS=3 by default.
stress: build
	@tools/stress.sh $(RUNS)

run: deps
	@[ -f build/win64/CMakeCache.txt ] || cmake --preset win64 >/dev/null
	@cmake --build --preset win64
	@tools/run.sh

bench: deps
	@[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
	@cmake --build --preset native
	@tools/bench.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

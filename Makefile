# Every target does its own set-up on a fresh Debian machine.
PRESETS := native win64 win32
# The release: the .deb's build (Debian's flags) and the two Windows builds.
DIST_PRESETS := deb win64 win32

.PHONY: all deps build test stress run bench fuzz format clean
.PHONY: dist dist-check install

# Configures a preset's build folder when it is new or older than the presets,
# whose cache variables a plain rebuild would not pick up. Afresh, since a
# cache also pins the generator the presets may have changed.
configure = [ build/$(1)/CMakeCache.txt -nt CMakePresets.json ] || cmake --fresh --preset $(1) >/dev/null

all: build

deps:
	@tools/install-deps.sh

build: deps
	@for p in $(PRESETS); do \
	    $(call configure,$$p) || exit 1; \
	    cmake --build --preset $$p || exit 1; \
	done

# The i686 build last, and only where this machine runs 32-bit programs (the
# probe runs one); elsewhere one line says why it is skipped. A probe that
# cannot tell fails the run rather than skip it.
test: build
	ctest --preset native
	ctest --preset win64
	@why=$$(tools/probe-i386.py) && probe=0 || probe=$$?; \
	case $$probe in \
	0) echo "i686: $$why: running the unit and e2e tests of the i686 build"; \
	   ctest --preset win32 && echo "i686: unit and e2e tests of the i686 build passed" ;; \
	1) echo "i686: unit and e2e tests SKIPPED, this machine does not run 32-bit programs ($$why)" ;; \
	*) exit $$probe ;; \
	esac

# The e2e suite several times, the last with every core busy; RUNS=3 by default.
stress: build
	@tools/stress.sh $(RUNS)

run: deps
	@$(call configure,win64)
	@cmake --build --preset win64
	@tools/run.sh

bench: deps
	@$(call configure,native)
	@cmake --build --preset native
	@tools/bench.sh

# The release files in dist/, built in Release; runs no test.
dist: deps
	@for p in $(DIST_PRESETS); do $(call configure,$$p) || exit 1; done
	@tools/dist.sh

# make dist in two fresh clones of the last commit; both must give the same bytes.
dist-check: deps
	@tools/check-reproducible.sh

# The files of the .deb, under PREFIX (default /usr/local); DESTDIR is honoured.
PREFIX ?= /usr/local
install: deps
	@$(call configure,native)
	@cmake --build --preset native --target orva_shipped
	DESTDIR="$(DESTDIR)" cmake --install build/native --strip --prefix "$(PREFIX)"

# Every fuzz target under libFuzzer for FUZZ_SECONDS each; not part of test,
# whose replay of the seed corpus runs in seconds.
FUZZ_SECONDS ?= 60
fuzz: deps
	@tools/fuzz.sh $(FUZZ_SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build dist

# The two commands of the README, plus helpers. Each target installs what it needs
# (scripts/bootstrap) and builds with CMake presets.
JOBS ?= $(shell nproc)

.PHONY: play test build bench clean

# Build and play: a window where there is a display, the headless autoplay demo otherwise.
play:
	./scripts/bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/pitchline

# Build with warnings as errors and pass every test (window tests run under xvfb-run).
test:
	./scripts/bootstrap
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

build:
	./scripts/bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Runs every benchmark program (release build).
bench: build
	./scripts/run-benchmarks build/release

clean:
	rm -rf build

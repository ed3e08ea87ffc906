# Shortcuts for the scripts the README names.
.PHONY: play test bench clean
play:
	./scripts/play
test:
	./scripts/test
bench:
	./scripts/bootstrap
	cmake --preset release
	cmake --build --preset release -j $$(nproc)
	./scripts/run-benchmarks build/release
clean:
	rm -rf build

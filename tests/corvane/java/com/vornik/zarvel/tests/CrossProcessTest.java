package com.vornik.zarvel.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * Two host processes, each with its own copy of the library, writing the
 * same user odbc.ini at once: the installer rewrites the whole file for every
 * data source, so each library holds a lock on the file while it writes.
 */
class CrossProcessTest {
    private static final int EACH = 200;

    @BeforeEach
    void freshIniFiles() {
        OdbcFiles.reset();
        // A driver without a setup library: the library writes its data sources itself.
        OdbcFiles.write(OdbcFiles.drivers(), OdbcFiles.sqliteSection("SQLite3") + "[Plain]\nDriver=/opt/plain.so\n\n");
    }

    /** How many data sources named prefix0, prefix1, ... the file holds, each with its Driver line. */
    private static int sectionsWithDriver(String ini, String prefix, String driver) {
        Matcher section = Pattern.compile("(?m)^\\[" + prefix + "\\d+\\]\\nDriver\\s*=\\s*" + driver + "$").matcher(ini);
        int found = 0;
        while (section.find()) {
            found++;
        }
        return found;
    }

    @Test
    void twoHostsRegisteringAtOnceLoseNothing() throws Exception {
        Path work = Paths.get(System.getProperty("corvane.work"));
        Path ready = work.resolve("other-host-ready");
        Path go = work.resolve("other-host-go");
        Files.deleteIfExists(ready);
        Files.deleteIfExists(go);
        // The other host registers through the setup library's ConfigDSN, this
        // one through the library's own writing: both rewrite the user file.
        Process other = new ProcessBuilder(Paths.get(System.getProperty("java.home"), "bin", "java").toString(),
                "-Xcheck:jni", "-Djava.library.path=" + System.getProperty("java.library.path"),
                "-cp", System.getProperty("corvane.classes"), Registrar.class.getName(),
                "Other", Integer.toString(EACH), "SQLite3", ready.toString(), go.toString())
                .inheritIO().start();
        try {
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(120);
            while (!Files.exists(ready) && other.isAlive() && System.nanoTime() - deadline < 0) {
                Thread.sleep(5);
            }
            assertTrue(Files.exists(ready), "the other host did not start");
            Files.createFile(go);
            assertEquals(0, Registrar.register("Here", EACH, "Plain"));
            assertTrue(other.waitFor(120, TimeUnit.SECONDS), "the other host did not end");
            assertEquals(0, other.exitValue());
        } finally {
            other.destroyForcibly();
        }
        String ini = OdbcFiles.read(OdbcFiles.userDataSources());
        int here = sectionsWithDriver(ini, "Here", "Plain");
        int there = sectionsWithDriver(ini, "Other", "SQLite3");
        System.out.println("two hosts registering " + EACH + " data sources each at once: " + (here + there)
                + " of " + 2 * EACH + " in the file (" + here + " and " + there + ")");
        assertEquals(EACH, here);
        assertEquals(EACH, there);
    }
}

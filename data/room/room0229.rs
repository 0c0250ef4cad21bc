# File 229: singer 6's own idle script, for the room of singer 6: the
# singer's own motion set 6 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 6
sound-load 32
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 -3 0 0
rotation 0 0 60 0
position 1 3 0 -3
rotation 1 0 -30 0
motion 0 1 6 0
motion 1 0 0 0
expression 0 12
camera-eye 7 8 16
camera-target -3 4.5 0
fade-in -1 0.5
wait 1
camera-eye-move 3 -5 6.8 12
motion 0 1 0 0.3
part-shape-0 0 6
part-shape-1 0 1
expression 0 17
sound-play 32
wait 2
motion 0 1 1 0.3
mouth 0 6 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 90 0
motion 1 0 6 0.3
expression 0 7
mouth 0 8 0.2
wait 1.5
motion 0 1 2 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1

unit A;

interface

implementation

procedure P;
begin
  x := 1; // note
end;

end.
